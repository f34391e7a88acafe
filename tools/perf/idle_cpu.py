#!/usr/bin/env python3
"""CPU use of the real program in a window while nobody touches it.

Starts a virtual X server (Xvfb) unless DISPLAY is given, opens the game in its window on a data
directory holding a late-game archive (tests/fixtures/archives/v3-lategame.save: past the
tutorial, a boss in the town), runs tools/perf/idle_main_panel.json (takes the offline reward,
then touches nothing), waits SETTLE seconds, then reads the process's user and system time from
/proc/<pid>/stat over MEASURE seconds and prints it as a share of one core. Repeats RUNS times and
prints the median. --fresh starts from an empty data directory instead (the first session's
story screens).

    python3 tools/perf/idle_cpu.py [--runs 3] [--settle 8] [--measure 10] [--fresh] [-- game args]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of stat (utime, stime), counted after the command name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--settle", type=float, default=8.0)
    parser.add_argument("--fresh", action="store_true", help="start from an empty data directory")
    parser.add_argument("--measure", type=float, default=10.0)
    parser.add_argument("--game", default=os.path.join(ROOT, "build/release/app/game"))
    parser.add_argument("args", nargs="*", help="arguments for the game")
    opts = parser.parse_args()

    xvfb = None
    env = dict(os.environ)
    if "DISPLAY" not in env:
        if shutil.which("Xvfb") is None:
            print("idle_cpu: needs Xvfb (apt-get install xvfb) or a DISPLAY", file=sys.stderr)
            return 2
        display = ":%d" % (90 + os.getpid() % 9)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env["DISPLAY"] = display
    shares = []
    try:
        for run in range(opts.runs):
            with tempfile.TemporaryDirectory(prefix="idle-cpu-") as data:
                args = [opts.game, "--data-dir", data]
                if not opts.fresh:
                    shutil.copy(os.path.join(ROOT, "tests/fixtures/archives/v3-lategame.save"),
                                os.path.join(data, "gamesave.save"))
                    args += ["--script", os.path.join(HERE, "idle_main_panel.json")]
                game = subprocess.Popen(args + opts.args, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    time.sleep(opts.settle)
                    if game.poll() is not None:
                        print(f"run {run + 1}: the game ended early ({game.returncode})",
                              file=sys.stderr)
                        continue
                    c0, t0 = cpu_seconds(game.pid), time.monotonic()
                    time.sleep(opts.measure)
                    c1, t1 = cpu_seconds(game.pid), time.monotonic()
                    share = 100.0 * (c1 - c0) / (t1 - t0)
                    shares.append(share)
                    print(f"run {run + 1}: {share:.1f}% of a core over {t1 - t0:.1f} s")
                finally:
                    game.send_signal(signal.SIGTERM)
                    try:
                        game.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        game.kill()
                        game.wait()
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
    if not shares:
        return 1
    print(f"median {statistics.median(shares):.1f}% of a core over {len(shares)} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
