#!/usr/bin/python3
"""Compares game binaries with the game benchmark, runs alternating so that the machine's load falls
on all of them alike, and prints the median of each figure per binary and its ratio to the first.

Each binary must lie in the folder that holds the game's data (copy an old build's executable
beside the new one, e.g. build/bin/gemhold_old). Runs on its own virtual X server with Mesa's
software renderer.

usage: bench_ab.py [--runs N] [--episode E] [--level L] [--seconds S] [--mode window|fullscreen]
                   BINARY [BINARY...]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

FIELDS = ["median_ms", "p95_ms", "p99_ms", "worst_ms", "worst_outside_pauses_ms", "frames_in_pauses",
          "load_frame_ms", "first_frame_ms", "cpu_ms_per_frame", "startup_ms", "peak_rss_kb"]


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def run_once(binary, args, env, tries=3):
    """One run; a run whose window went away early (another virtual X server took its display) is
    run again."""
    for _ in range(tries):
        r = run_one(binary, args, env)
        if r.get("result") != "interrupted":
            return r
        print("%s: interrupted after %d frames, running again" % (os.path.basename(binary), r["frames"]),
              file=sys.stderr)
    raise RuntimeError("%s was interrupted %d times" % (binary, tries))


def run_one(binary, args, env):
    out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", binary, "--bench"] + args,
                         cwd=os.path.dirname(binary), env=env, capture_output=True, text=True, timeout=1800)
    for line in out.stdout.splitlines():
        if line.startswith("{"):
            return json.loads(line)
    raise RuntimeError("%s printed no result:\n%s" % (binary, out.stderr[-2000:]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--episode", default="1")
    parser.add_argument("--level", default="5")
    parser.add_argument("--seconds", default="30")
    parser.add_argument("--mode", default="window", choices=["window", "fullscreen"])
    parser.add_argument("binaries", nargs="+")
    a = parser.parse_args()
    binaries = [os.path.abspath(b) for b in a.binaries]
    home = tempfile.mkdtemp(prefix="gemhold_bench_")
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    results = {b: [] for b in binaries}
    loads = []
    for i in range(a.runs):
        order = binaries if i % 2 == 0 else list(reversed(binaries))
        for b in order:
            loads.append(load())
            r = run_once(b, [a.episode, a.level, a.seconds, a.mode], env)
            results[b].append(r)
            paused = ""
            if "frames_in_pauses" in r:
                paused = " (%d frames in pauses, worst outside %.2f)" % (r["frames_in_pauses"],
                                                                          r["worst_outside_pauses_ms"])
            print("run %d %s: median %.2f p95 %.2f worst %.2f%s cpu/frame %.2f (load %.1f)" %
                  (i + 1, os.path.basename(b), r["median_ms"], r["p95_ms"], r["worst_ms"], paused,
                   r["cpu_ms_per_frame"], loads[-1]), file=sys.stderr)
    summary = {"mode": a.mode, "episode": a.episode, "level": a.level, "seconds": a.seconds, "runs": a.runs,
               "load_min": min(loads), "load_max": max(loads), "binaries": {}}
    first = binaries[0]
    for b in binaries:
        entry = {}
        for f in FIELDS:
            if any(f not in r for r in results[b]):
                continue  # a build from before the field
            entry[f] = statistics.median(r[f] for r in results[b])
            if b == first or any(f not in r for r in results[first]):
                continue
            base = statistics.median(r[f] for r in results[first])
            if base:
                entry[f + "_ratio"] = round(entry[f] / base, 3)
        summary["binaries"][os.path.basename(b)] = entry
    print(json.dumps(summary, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
