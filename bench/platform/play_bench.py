#!/usr/bin/env python3
"""play_bench.py [--short] [--rounds N] [--core C] [--busy K] PLAY_PROBE

A report's clip played on a starved processor: the probe (the player and its
display, as the show plays a clip) pinned to one core beside K busy loops on
that core, against ffmpeg decoding the same frames pinned the same way, each
round interleaved. The clip is frames 1 to 51 of a 1080p H.264 video at 25
frames a second (2 s from its in frame to its out frame).

Printed per round, with the machine's load:
  ours       distinct frames painted of the 51, per second of wall time, and
             the wall time over the clip's time (clock 1.00 keeps pace)
  ffmpeg     decoding all 51 frames (every picture, full work): frames per
             second and the clock it would keep
  ffmpeg-low decoding with the loop filter skipped and only reference
             pictures kept, the lowered work a player falls back on
  ffplay     with a display ($DISPLAY set): frames shown of the 51 (its
             dropped frames taken off), when it runs
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

CLIP = 51
RATE = 25.0


def load():
    with open('/proc/loadavg') as f:
        return f.read().split()[0]


def busy(core, count):
    return [subprocess.Popen(['taskset', '-c', str(core), 'sh', '-c', 'while :; do :; done']) for _ in range(count)]


def stop(procs):
    for p in procs:
        p.kill()
    for p in procs:
        p.wait()


def timed(cmd, env=None):
    start = time.monotonic()
    r = subprocess.run(cmd, capture_output=True, text=True, env=env)
    return time.monotonic() - start, r


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--short', action='store_true')
    ap.add_argument('--rounds', type=int, default=3)
    ap.add_argument('--core', type=int, default=os.cpu_count() - 1)
    ap.add_argument('--busy', type=int, default=3)
    ap.add_argument('probe')
    a = ap.parse_args()
    size = '320x180' if a.short else '1920x1080'
    rounds = 1 if a.short else a.rounds
    work = tempfile.mkdtemp(prefix='play_bench.')
    try:
        video = os.path.join(work, 'clip.mp4')
        subprocess.run(['ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', f'testsrc2=size={size}:rate=25', '-t', '4',
                        '-c:v', 'libx264', '-pix_fmt', 'yuv420p', video], check=True)
        env = dict(os.environ)
        env.setdefault('QT_QPA_PLATFORM', 'offscreen')
        pin = ['taskset', '-c', str(a.core)]
        has_display = bool(os.environ.get('DISPLAY')) and shutil.which('ffplay')
        ok = True
        print(f'clip: frames 1-{CLIP} of a {size} H.264 video, pinned to core {a.core} beside {a.busy} busy loops')
        for n in range(rounds):
            loops = busy(a.core, a.busy)
            try:
                time.sleep(0.3)
                ld = load()
                t, r = timed(pin + ['ffmpeg', '-v', 'error', '-i', video, '-frames:v', str(CLIP), '-f', 'null', '-'])
                print(f'round {n + 1} load {ld}  ffmpeg     fps {CLIP / t:6.2f} clock {t / ((CLIP - 1) / RATE):5.2f}')
                t, r = timed(pin + ['ffmpeg', '-v', 'error', '-skip_loop_filter', 'all', '-skip_frame', 'nonref',
                                    '-i', video, '-frames:v', str(CLIP), '-f', 'null', '-'])
                print(f'round {n + 1} load {load()}  ffmpeg-low fps {CLIP / t:6.2f} clock {t / ((CLIP - 1) / RATE):5.2f}')
                t, r = timed(pin + [a.probe, '-size', '1920x1080' if not a.short else '320x180', video, '1', str(CLIP)],
                             env)
                print(f'round {n + 1} load {load()}  ours       {r.stdout.strip()}  (wall {t:.2f} s with opening)')
                if r.returncode != 0:
                    ok = False
                    print(r.stderr.strip())
                if has_display:
                    t, r = timed(pin + ['ffplay', '-v', 'info', '-autoexit', '-an', '-stats', '-framedrop',
                                        '-x', '1920', '-y', '1080', '-t', str(CLIP / RATE), video])
                    drops = re.findall(r'fd=\s*(\d+)', r.stderr)
                    if drops:
                        print(f'round {n + 1} load {load()}  ffplay     shown {CLIP - int(drops[-1])}/{CLIP} '
                              f'(wall {t:.2f} s with opening)')
            finally:
                stop(loops)
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
