#!/usr/bin/env python3
"""Speed of the clip re-encoder against ffmpeg itself.

reencode_bench.py [--short] CLIP_PROBE [THREADS] [SOURCE]
  Re-encodes 600 pictures of a 1080p H.264 source with sound (made here with
  ffmpeg unless one is given) to WMV2/WMA2 in ASF, once with an image and a
  text overlay on every picture and once without, through clip_probe and
  through the same ffmpeg command line (overlay and drawtext filters, the
  same quantiser and threads). Prints pictures per second of both, their
  ratio and the machine's load; the target is 1.0 (ahead of ffmpeg) with
  overlays and without. The short form
  re-encodes 25 pictures of a small source, each side once.
"""
import os
import re
import sys
import tempfile

from benchtools import run, wall

short = "--short" in sys.argv
args = [a for a in sys.argv[1:] if a != "--short"]
probe = args[0]
threads = args[1] if len(args) > 1 else "0"
work = tempfile.mkdtemp(prefix="reencode_bench_")
source = args[2] if len(args) > 2 else os.path.join(work, "match.mp4")
logo = os.path.join(work, "logo.png")
font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
first, pictures, rate, quantiser = 101, 25 if short else 600, 25, 3
repeats = 1 if short else 2
text = "Lumora 2-1"


if not os.path.exists(source):
    run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
         "testsrc2=size=%s:rate=25" % ("320x240" if short else "1920x1080"), "-f", "lavfi",
         "-i", "sine=frequency=440:sample_rate=48000", "-t", "6" if short else "32", "-c:v", "libx264", "-preset", "veryfast",
         "-g", "50", "-bf", "3", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", source])
run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red@0.8:size=200x100,format=rgba",
     "-frames:v", "1", logo])


def ours(overlays):
    out = os.path.join(work, "ours.wmv")
    extra = ["--overlay", logo, "--text", text] if overlays else []
    best = 0.0
    for _ in range(repeats):
        line = run([probe, "-threads", threads, source, out, str(first), str(first + pictures - 1)] + extra)
        best = max(best, float(re.search(r"fps ([\d.]+)", line).group(1)))
    return best


def theirs(overlays):
    out = os.path.join(work, "theirs.wmv")
    cmd = ["ffmpeg", "-v", "error", "-y", "-threads", threads, "-ss", "%.6f" % ((first - 1) / rate), "-i", source]
    if overlays:
        cmd += ["-i", logo, "-filter_complex",
                "[0:v][1:v]overlay=10:10,drawtext=fontfile=%s:text='%s':x=20:y=80:fontsize=36:fontcolor=white:"
                "shadowx=1:shadowy=1" % (font, text)]
    cmd += ["-filter_threads", threads] if threads != "0" else []
    tail = ["-c:v", "wmv2", "-q:v", str(quantiser), "-c:a", "wmav2", out]
    full = wall(cmd + ["-frames:v", str(pictures)] + tail, repeats=repeats)
    start = wall(cmd + ["-frames:v", "1"] + tail, repeats=repeats)
    return pictures / max(1e-6, full - start)


for overlays in (True, False):
    a, b = ours(overlays), theirs(overlays)
    target = 1.0
    print("%-17s ours %7.1f fps  ffmpeg %7.1f fps  ratio %.2f (target %.1f: %s); load %s" %
          ("with overlays:" if overlays else "without overlays:", a, b, a / b, target,
           "met" if a / b >= target else "MISSED", " ".join("%.2f" % x for x in os.getloadavg())))
