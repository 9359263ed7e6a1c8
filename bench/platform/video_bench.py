#!/usr/bin/env python3
"""Speed of the video reader against ffmpeg itself, on one file.

video_bench.py PROBE FILE [THREADS]
video_bench.py --short PROBE
  (the short form: a 4-second video made here as a camera records one, an
  interlaced MPEG-TS whose clock starts after 0, three seeks, each timed once)
  seek:  random exact seeks, one per fresh process, timed inside the probe;
         ffmpeg's figure is the decode from the preceding keyframe to the same
         frame (-ss on the keyframe, -frames:v up to the frame), less the same
         command stopping at the keyframe itself (start-up and opening). Where
         that difference is lost in ffmpeg's start-up jitter (0, on a busy
         machine), the ratio is said to be not measurable.
  step:  25 steps back and 25 forward after a seek (median milliseconds).
  play:  whole-file decode, frames per second, against ffmpeg -f null.
"""
import os
import random
import statistics
import sys
import tempfile

from benchtools import run, wall

short = "--short" in sys.argv
args = [a for a in sys.argv[1:] if a != "--short"]
probe = args[0]
if short:
    video = os.path.join(tempfile.mkdtemp(prefix="video_bench_"), "short.ts")
    run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi",
         "-i", "sine=frequency=440:sample_rate=48000", "-t", "4", "-c:v", "libx264", "-flags", "+ildct+ilme",
         "-x264-params", "tff=1", "-g", "25", "-bf", "2", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
         "-f", "mpegts", video])
else:
    video = args[1]
threads = args[2] if len(args) > 2 and not short else "0"
repeats = 1 if short else 3


def ratio(ours, theirs):
    """Ours over ffmpeg's, as text; said to be not measurable when ffmpeg's figure is lost in its start-up's
    jitter (0 on a busy machine), rather than divided by."""
    return "%.2f" % (ours / theirs) if theirs > 0 else "not measurable (ffmpeg's figure is 0, lost in its start-up)"


def probe_time(text):
    """The first time ffprobe prints (an MPEG-TS lists its streams again under their program), 0 when it has
    none."""
    first = (text.split() or [""])[0].strip(",")
    return float(first) if first and first != "N/A" else 0.0


info = dict(line.split(" ", 1) for line in run([probe, "-threads", threads, video, "info"]).splitlines())
rate = float(info["framerate"])
count = int(info["frames"])
# The stretches ffmpeg decodes start where the reader's seeks start, at the reader's keyframes. Frame n is
# shown (n - 1) / rate after the video's first picture; ffmpeg's -ss counts from the file's start, which a
# camera's MPEG-TS sets after 0 and a sound stream may open before the video's.
video_start = probe_time(run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=start_time",
                              "-of", "csv=p=0", video]))
file_start = probe_time(run(["ffprobe", "-v", "error", "-show_entries", "format=start_time", "-of", "csv=p=0",
                             video]))
key_frames = sorted(int(line.split()[1]) for line in run([probe, video, "keys"]).splitlines()
                    if line.startswith("key "))

random.seed(11)
targets = random.sample(range(2, count + 1), 3 if short else 15)
# Warm: every seek in one reader, as the player does all day.
warm = {}
for _ in range(repeats):
    for line in run([probe, "-threads", threads, video, "seek"] + [str(n) for n in targets]).splitlines():
        n, _, ms = line.split()
        warm[int(n)] = min(float(ms), warm.get(int(n), 1e9))
ours, cold, theirs = [], [], []
for n in targets:
    k = max((f for f in key_frames if f <= n), default=1)
    ms = min(float(run([probe, "-threads", threads, video, "seek", str(n)]).split()[2]) for _ in range(repeats))
    at = max(0.0, video_start - file_start + (k - 1) / rate)
    base = ["ffmpeg", "-v", "error", "-threads", threads, "-ss", "%.6f" % at, "-i", video, "-f", "null", "-"]
    full = wall(base[:-3] + ["-frames:v", str(n - k + 1)] + base[-3:], repeats)
    start = wall(base[:-3] + ["-frames:v", "1"] + base[-3:], repeats)
    ours.append(warm[n])
    cold.append(ms)
    theirs.append(max(0.0, full - start) * 1000)
    print("seek %5d (key %5d): ours %8.1f ms (first seek of a process %8.1f)  ffmpeg %8.1f ms" %
          (n, k, warm[n], ms, theirs[-1]))
mo, mc, mt = statistics.median(ours), statistics.median(cold), statistics.median(theirs)
print("seek median: ours %.1f ms (first seek %.1f), ffmpeg %.1f ms, ratio %s (first seek %s)" %
      (mo, mc, mt, ratio(mo, mt), ratio(mc, mt)))

mid = min(count - 26, key_frames[len(key_frames) // 2] + 120) if len(key_frames) > 1 else count // 2
back = [float(l.split()[2]) for l in run([probe, "-threads", threads, video, "back", str(mid), "25"]).splitlines()[1:]]
fwd = [float(l.split()[2]) for l in run([probe, "-threads", threads, video, "fwd", str(mid), "25"]).splitlines()[1:]]
print("step after seek to %d: back median %.3f ms, forward median %.3f ms" %
      (mid, statistics.median(back), statistics.median(fwd)))

play = run([probe, "-threads", threads, video, "play"]).split()
fps_ours = float(play[5])
t = wall(["ffmpeg", "-v", "error", "-threads", threads, "-i", video, "-f", "null", "-"], repeats)
start = wall(["ffmpeg", "-v", "error", "-threads", threads, "-i", video, "-frames:v", "1", "-f", "null", "-"], repeats)
fps_theirs = count / (t - start) if t > start else 0.0
print("play: ours %.1f fps, ffmpeg %.1f fps, ratio %s" % (fps_ours, fps_theirs, ratio(fps_ours, fps_theirs)))
