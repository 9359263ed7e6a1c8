"""Helpers the video benchmarks share: running a command and timing one."""
import subprocess
import time


def run(cmd):
    """The command's output; an error when it fails."""
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def wall(cmd, repeats=3):
    """The shortest wall-clock time of the command over a few runs, in seconds."""
    best = None
    for _ in range(repeats):
        t = time.perf_counter()
        subprocess.run(cmd, check=True, capture_output=True)
        t = time.perf_counter() - t
        best = t if best is None else min(best, t)
    return best
