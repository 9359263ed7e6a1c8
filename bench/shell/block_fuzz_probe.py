#!/usr/bin/env python3
"""The longer fuzz of every enciphered data file kind with one cipher block
garbled: each block of a file its writer saved, filled with random bytes
FILLS times, over a few fixed seeds (the same damage every run). For each
kind it prints how many damaged files were refused and how many were read
as data (read damaged: a garbled text taken as the user's; 0 is the aim).

It runs the suite's fuzz test (in the file-writes test program) at that
length, which reads each damaged file as the program opens it.

  block_fuzz_probe.py [--short] [--fills N] [--seeds A,B,...] TEST_PROGRAM
"""
import argparse
import os
import re
import subprocess
import sys

LINE = re.compile(r"^(?P<kind>.+?)\s+(?P<blocks>\d+) blocks x\s*(?P<fills>\d+) fills:\s*(?P<damaged>\d+) damaged,"
                  r"\s*(?P<refused>\d+) refused,\s*(?P<read>\d+) read damaged$")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--short", action="store_true", help="one seed, one fill per block")
    parser.add_argument("--fills", type=int, default=40)
    parser.add_argument("--seeds", default="142,143,144")
    parser.add_argument("program")
    args = parser.parse_args()
    fills = 1 if args.short else args.fills
    seeds = [int(s) for s in args.seeds.split(",")][: 1 if args.short else None]

    totals = {}
    order = []
    for seed in seeds:
        env = dict(os.environ, BLOCK_FUZZ_ROUNDS=str(fills), BLOCK_FUZZ_SEED=str(seed),
                   QT_QPA_PLATFORM="offscreen")
        run = subprocess.run([args.program, "--gtest_filter=*OneBlockGarbled*"], env=env,
                             capture_output=True, text=True)
        for line in run.stdout.splitlines():
            m = LINE.match(line.strip())
            if not m:
                continue
            kind = m["kind"]
            if kind not in totals:
                order.append(kind)
                totals[kind] = {"blocks": int(m["blocks"]), "damaged": 0, "refused": 0, "read": 0}
            for key in ("damaged", "refused", "read"):
                totals[kind][key] += int(m[key])
        if not any(LINE.match(l.strip()) for l in run.stdout.splitlines()):
            sys.stderr.write(run.stdout[-3000:] + run.stderr[-3000:])
            print("the fuzz test printed no figures")
            return 1

    print(f"one cipher block garbled, {fills} random fills per block, seeds {','.join(map(str, seeds))}; "
          f"load {os.getloadavg()[0]:.1f}")
    print(f"{'kind':45} {'blocks':>6} {'damaged':>8} {'refused':>8} {'read damaged':>13}")
    for kind in order:
        t = totals[kind]
        print(f"{kind:45} {t['blocks']:6d} {t['damaged']:8d} {t['refused']:8d} {t['read']:13d}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
