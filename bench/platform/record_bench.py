#!/usr/bin/env python3
"""Processor cost of the screen recorder against ffmpeg's x11grab.

record_bench.py [--short] RECORD_PROBE [SECONDS]
  Starts an X server of its own (Xvfb, 1920 x 1080) with a moving picture on
  it (ffmpeg's test pattern in an SDL window), records it for SECONDS (10)
  through record_probe and through `ffmpeg -f x11grab -framerate 25` with the
  same encoder and quantiser, and prints the processor seconds per recorded
  second of both (whole processes, start-up included) and the pictures in
  each file (25 a second expected, none repeated or dropped). The short form
  records a 320 x 240 screen for one second.
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

short = "--short" in sys.argv
args = [a for a in sys.argv[1:] if a != "--short"]
probe = args[0]
seconds = float(args[1]) if len(args) > 1 else (1.0 if short else 10.0)
size = "320x240" if short else "1920x1080"
work = tempfile.mkdtemp(prefix="record_bench_")

read, write = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                        pass_fds=[write])
os.close(write)
# Xvfb may write its display number in more than one piece.
number = b""
while not number.endswith(b"\n"):
    piece = os.read(read, 16)
    if not piece:
        break
    number += piece
os.close(read)
display = ":" + number.decode().strip()
env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", SDL_VIDEODRIVER="x11")
show = subprocess.Popen(["ffmpeg", "-v", "error", "-re", "-f", "lavfi", "-i", "testsrc2=size=%s:rate=25" % size,
                         "-pix_fmt", "yuv420p", "-f", "sdl", "show"], env=env)
time.sleep(2)


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def count(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v",
                          "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", path],
                         check=True, capture_output=True, text=True).stdout
    return int(out.strip() or 0)


try:
    ours_file = os.path.join(work, "ours.wmv")
    before = children_cpu()
    done = subprocess.run([probe, ours_file, str(seconds)], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("record_probe failed (%d) on %s: %s" % (done.returncode, display, done.stderr))
    line = done.stdout.split()
    ours = children_cpu() - before
    stats = dict(zip(line[0::2], line[1::2]))

    theirs_file = os.path.join(work, "theirs.wmv")
    before = children_cpu()
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-framerate", "25", "-video_size", size,
                    "-i", display, "-t", str(seconds), "-c:v", "wmv2", "-q:v", "4", theirs_file],
                   env=env, check=True, capture_output=True)
    theirs = children_cpu() - before

    print("ours:   %.3f processor seconds per recorded second, %d pictures in %s s (%s repeated, %s dropped, "
          "the screen at most %s s behind)"
          % (ours / seconds, count(ours_file), stats["seconds"], stats["repeated"], stats["dropped"], stats["behind"]))
    print("ffmpeg: %.3f processor seconds per recorded second, %d pictures" % (theirs / seconds, count(theirs_file)))
    print("ratio %.2f; expected pictures %d +- 2" % (ours / theirs, round(seconds * 25)))
finally:
    show.terminate()
    show.wait()
    xvfb.terminate()
    xvfb.wait()
