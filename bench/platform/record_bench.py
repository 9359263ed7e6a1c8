#!/usr/bin/env python3
"""The screen recorder against ffmpeg's x11grab, on one changing screen.

record_bench.py [--short] [--display :N] [--rounds N] [--before OLD_PROBE]
                RECORD_PROBE SCREEN_CLOCK [SECONDS]
  Starts an X server (Xvfb, 1920 x 1080; on display N when given, else on the
  first free one) with a moving picture on it (ffmpeg's test pattern in an
  SDL window) and, above it, screen_clock's strip of the steady clock.
  Then records it for SECONDS (10) through record_probe and through
  `ffmpeg -f x11grab -framerate 25` with the same encoder and quantiser, the
  two taking turns for a few rounds, and reads back from every picture of
  both files when the screen was as it shows. Prints for each recording:
  the processor seconds per recorded second (whole processes), the pictures
  (25 a second expected), the pictures that repeat the one before although
  the clock had moved on, and the most a picture stands from its time in the
  file (against the recording's median), in picture periods. With --before,
  an earlier build's record_probe takes its turn too. The budget, as every
  bench's, against the peer timed in the same run: in each round, no more
  repeated pictures than ffmpeg's recording of that round, and no picture
  standing further from its time than ffmpeg's furthest; the lines give the
  median of the rounds' own ratios (ours / ffmpeg's) and each round's figures
  side by side. (An X server's screen read at 25 a second on a loaded machine
  repeats pictures whoever reads it: a fixed count of none measured the
  machine's load more than the recorder.) The short form records a 320 x 240
  screen for one second, once. Figures only: the exit status says whether
  every recording was made.
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

PERIOD_MS = 40
CLOCK_HEIGHT = 48


def take_option(args, name, default=None):
    if name in args:
        i = args.index(name)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return default


args = sys.argv[1:]
short = "--short" in args
args = [a for a in args if a != "--short"]
display_asked = take_option(args, "--display")
before_probe = take_option(args, "--before")
rounds = int(take_option(args, "--rounds", "1" if short else "2"))
probe, clock_program = args[0], args[1]
seconds = float(args[2]) if len(args) > 2 else (1.0 if short else 10.0)
width, height = (320, 240) if short else (1920, 1080)
size = "%dx%d" % (width, height)
work = tempfile.mkdtemp(prefix="record_bench_")


def start_x():
    if display_asked:
        server = subprocess.Popen(["Xvfb", display_asked, "-screen", "0", size + "x24", "-nolisten", "tcp"])
        time.sleep(1)
        return server, display_asked
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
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
    return server, ":" + number.decode().strip()


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def clock_times(path):
    """The clock each picture of the file shows, in ms, and its time in the file."""
    pts = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time",
                          "-of", "csv=p=0", path], check=True, capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vsync", "passthrough", "-vf",
                          "crop=%d:%d:0:0,format=gray" % (width, CLOCK_HEIGHT), "-f", "rawvideo", "-"],
                         check=True, capture_output=True).stdout
    frame = width * CLOCK_HEIGHT
    block_w, block_h = width // 12, CLOCK_HEIGHT // 2
    shown = []
    for start in range(0, len(raw) - frame + 1, frame):
        ms = 0
        for bit in range(24):
            cx, cy = (bit % 12) * block_w + block_w // 2, (bit // 12) * block_h + block_h // 2
            level = sum(raw[start + (cy + dy) * width + cx + dx] for dy in range(-2, 3) for dx in range(-2, 3)) / 25
            if level > 128:
                ms |= 1 << bit
        shown.append(ms)
    # The clock's count goes round every 2^24 ms: unwrapped from the first.
    for k in range(1, len(shown)):
        while shown[k] < shown[k - 1] - (1 << 23):
            shown[k] += 1 << 24
    times = [float(t) * 1000 for t in pts if t not in ("", "N/A")]
    return shown, times[:len(shown)]


def measure(path):
    shown, times = clock_times(path)
    repeats = sum(1 for k in range(1, len(shown)) if shown[k] == shown[k - 1])
    # Where each picture stands: the clock it shows less its time in the
    # file; against the median, in picture periods.
    stand = [s - t for s, t in zip(shown, times)]
    middle = statistics.median(stand) if stand else 0
    off = max((abs(s - middle) for s in stand), default=0) / PERIOD_MS
    return len(shown), repeats, off


def record_ours(program, out, env):
    done = subprocess.run([program, out, str(seconds)], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("record_probe failed (%d): %s" % (done.returncode, done.stderr[-2000:]))
    line = done.stdout.split()
    return dict(zip(line[0::2], line[1::2]))


def record_ffmpeg(out, env, display):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-framerate", "25", "-video_size", size,
                    "-i", display, "-t", str(seconds), "-c:v", "wmv2", "-q:v", "4", out],
                   env=env, check=True, capture_output=True)
    return {}


xvfb, display = start_x()
env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", SDL_VIDEODRIVER="x11")
# The pattern below the clock's strip, so that neither covers the other.
below = "%dx%d" % (width, height - CLOCK_HEIGHT)
show = subprocess.Popen(["ffmpeg", "-v", "error", "-re", "-f", "lavfi", "-i", "testsrc2=size=%s:rate=25" % below,
                         "-pix_fmt", "yuv420p", "-f", "sdl", "-window_x", "0", "-window_y", str(CLOCK_HEIGHT),
                         "-window_borderless", "1", "show"], env=env)
time.sleep(1.5)
clock = subprocess.Popen([clock_program, str(width), str(CLOCK_HEIGHT)], env=env)
time.sleep(1.5)

sides = [("ours", lambda out: record_ours(probe, out, env))]
if before_probe:
    sides.append(("before", lambda out: record_ours(before_probe, out, env)))
sides.append(("ffmpeg", lambda out: record_ffmpeg(out, env, display)))
results = {name: [] for name, _ in sides}
ok = True
try:
    print("recording %s for %.1f s, %d round(s); %s" % (size, seconds, rounds,
                                                       "load average: %.2f %.2f %.2f" % os.getloadavg()))
    for r in range(rounds):
        for name, record in sides:
            out = os.path.join(work, "%s%d.wmv" % (name, r))
            before = children_cpu()
            try:
                stats = record(out)
            except (RuntimeError, subprocess.CalledProcessError) as e:
                print("%-7s round %d: not recorded: %s" % (name, r + 1, e))
                ok = False
                results[name].append(None)
                continue
            cpu = children_cpu() - before
            pictures, repeats, off = measure(out)
            results[name].append((pictures, repeats, off, cpu / seconds))
            extra = ""
            if stats:
                extra = "  (the recorder: %s repeated, %s left out, taken at most %s s late)" % (
                    stats.get("repeated"), stats.get("dropped"), stats.get("behind"))
            print("%-7s round %d: %.3f processor s per recorded s, %4d pictures (%d expected), %3d repeated, "
                  "at most %.2f periods from its time%s; load %.2f"
                  % (name, r + 1, cpu / seconds, pictures, round(seconds * 25), repeats, off, extra,
                     os.getloadavg()[0]))
    def ratio(a, b):
        if b > 0:
            return a / b
        return 0.0 if a <= 0 else float("inf")

    peer = results["ffmpeg"]
    for name, rows in results.items():
        if name == "ffmpeg":
            continue
        # Rounds where both recordings were made, each against its own round's.
        pairs = [(o, p) for o, p in zip(rows, peer) if o and p]
        if not pairs:
            print("budget: %-7s no round with ffmpeg's recording beside it" % name)
            continue
        repeat_ratio = statistics.median(ratio(o[1], p[1]) for o, p in pairs)
        off_ratio = statistics.median(ratio(o[2], p[2]) for o, p in pairs)
        cpu_ratio = statistics.median(ratio(o[3], p[3]) for o, p in pairs)
        print("budget: %-7s repeated pictures within 1x ffmpeg x11grab's of the same round: %s (%.2fx; %s)"
              % (name, "holds" if repeat_ratio <= 1.0 else "misses", repeat_ratio,
                 ", ".join("%d against %d" % (o[1], p[1]) for o, p in pairs)))
        print("budget: %-7s furthest picture from its time within 1x ffmpeg x11grab's of the same round: %s "
              "(%.2fx; %s periods)"
              % (name, "holds" if off_ratio <= 1.0 else "misses", off_ratio,
                 ", ".join("%.2f against %.2f" % (o[2], p[2]) for o, p in pairs)))
        print("        %-7s processor time per recorded second: %.2fx ffmpeg x11grab's (%s s)"
              % (name, cpu_ratio, ", ".join("%.3f against %.3f" % (o[3], p[3]) for o, p in pairs)))
    print("load average: %.2f %.2f %.2f" % os.getloadavg())
finally:
    for p in (clock, show, xvfb):
        p.terminate()
        p.wait()
sys.exit(0 if ok else 1)
