#!/usr/bin/python3
"""Runs the game's benchmark as a user would ("gemhold --bench 1 5 2 window") on a virtual X server and
checks its report: one JSON line with the asked-for frames, a scripted player that built, a level still
in play or ended and never held by a first-time hint, a picture of the last frame that shows something, and a profile of its own that
leaves the player's untouched. Says nothing about speed: that is the benchmark's job.

usage: bench_run.py BIN_DIR ARTIFACT_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

from PIL import Image


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    bin_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    home = tempfile.mkdtemp(prefix="gemhold_bench_run_")
    shot = os.path.join(out_dir, "bench_last_frame.ppm")
    if os.path.exists(shot):
        os.remove(shot)
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1",
               GEMHOLD_BENCH_SHOT=shot)
    seconds = 5  # long enough for the first hints of a new player
    out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                          os.path.join(bin_dir, "gemhold"), "--bench", "1", "5", str(seconds), "window"],
                         cwd=bin_dir, env=env, capture_output=True, text=True, timeout=300)
    with open(os.path.join(out_dir, "bench_output.txt"), "w") as f:
        f.write(out.stdout + "\n--- stderr ---\n" + out.stderr)
    check(out.returncode == 0, "the benchmark exited with %d:\n%s" % (out.returncode, out.stderr[-2000:]))
    lines = [line for line in out.stdout.splitlines() if line.startswith("{")]
    check(len(lines) == 1, "expected one JSON report, got %d:\n%s" % (len(lines), out.stdout))
    report = json.loads(lines[0])
    print(json.dumps(report))

    check(report["frames"] == seconds * 60, "frames: %s" % report["frames"])
    check((report["episode"], report["level"]) == (1, 5), "level: %s-%s" % (report["episode"], report["level"]))
    check((report["width"], report["height"]) == (1024, 768), "size: %sx%s" % (report["width"], report["height"]))
    check(report["towers_built"] > 0, "the scripted player built nothing")
    check(report["result"] in ("playing", "victory", "defeat"), "result: %s" % report["result"])
    for key in ("median_ms", "p95_ms", "p99_ms", "worst_ms", "startup_ms", "cpu_ms_per_frame"):
        check(report[key] > 0, "%s is %s" % (key, report[key]))
    check(report["median_ms"] <= report["p95_ms"] <= report["p99_ms"] <= report["worst_ms"],
          "percentiles out of order: %s" % lines[0])
    check(report["peak_rss_kb"] > 0, "no peak resident size")
    # A first-time hint would hold the level still under the measurement.
    hints = [line for line in out.stderr.splitlines() if line.startswith("Tutorial: step")]
    check(not hints, "the benchmark showed tutorial hints: %s" % hints[:3])

    # The last frame: the level's size, and a picture rather than one flat colour.
    image = Image.open(shot).convert("RGB")
    image.save(os.path.join(out_dir, "bench_last_frame.png"))
    check(image.size == (1024, 768), "picture size %s" % (image.size,))
    colours = image.resize((64, 48)).getcolors(64 * 48)
    check(colours is not None and len(colours) > 50, "the last frame is nearly flat: %s colours" %
          (len(colours) if colours else "many"))

    # The run keeps its own profile; the player's would sit beside the "bench" folder.
    profiles = [os.path.relpath(os.path.join(root, name), home)
                for root, _, names in os.walk(home) for name in names if name == "profiles.xml"]
    check(profiles and all(os.sep + "bench" + os.sep in os.sep + p for p in profiles),
          "profiles written: %s" % profiles)
    print("bench_run: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
