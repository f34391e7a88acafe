#!/usr/bin/env python3
"""Whole-process start time: from starting the program to its first presented frame.

Runs the game RUNS times (default 11) from an empty data directory each time and prints each
run's time from the moment before the process is started to the end of its first
SDL_RenderPresent (the loading screen's first frame), then the median, minimum and maximum. A
small preloaded library (first_frame_shim.c, compiled here with cc) takes the time and ends the
process after that frame, so shutdown is not counted; dynamic loading, static constructors and
everything main does before the first frame are.

    python3 tools/perf/first_frame.py [--runs N] [--game build/release/app/game] [-- game args]

Without game arguments the program runs headless (--headless --frames 2). Pass --window to run it
in a window instead (needs a display, e.g. under Xvfb).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def build_shim(workdir):
    shim = os.path.join(workdir, "first_frame_shim.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim,
                    os.path.join(HERE, "first_frame_shim.c"), "-ldl"], check=True)
    return shim


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--game", default=os.path.join(ROOT, "build/release/app/game"))
    parser.add_argument("--window", action="store_true", help="open a window (needs a display)")
    parser.add_argument("--keep-data", action="store_true",
                        help="reuse one data directory (a second start, caches warm)")
    parser.add_argument("args", nargs="*", help="arguments for the game")
    opts = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="first-frame-") as work:
        shim = build_shim(work)
        times = []
        for run in range(opts.runs):
            data = os.path.join(work, "data" if opts.keep_data else f"data{run}")
            out = os.path.join(work, "out.txt")
            if os.path.exists(out):
                os.remove(out)
            args = [opts.game, "--data-dir", data, "--seed", "1"]
            args += opts.args or ([] if opts.window else ["--headless", "--frames", "2"])
            env = dict(os.environ)
            env["LD_PRELOAD"] = shim
            env["FIRST_FRAME_OUT"] = out
            env["FIRST_FRAME_EXIT"] = "1"
            env["FIRST_FRAME_START_NS"] = str(time.monotonic_ns())
            subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not os.path.exists(out):
                print(f"run {run + 1}: no frame was presented", file=sys.stderr)
                continue
            with open(out) as f:
                ms = int(f.read().strip()) / 1e6
            times.append(ms)
            print(f"run {run + 1}: {ms:.1f} ms")
        if not times:
            return 1
        print(f"median {statistics.median(times):.1f} ms, min {min(times):.1f} ms, "
              f"max {max(times):.1f} ms over {len(times)} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
