#!/usr/bin/python3
"""Measures the game's frame times while a level is played hard, on a virtual X server.

Starts the real game on the level, builds a tower of a different family on every open spot,
calls every wave early, plays at fast speed for the given number of seconds and prints the
frame-time summary the game logs when it ends (median, 95th percentile and worst frame of update
plus drawing). Not a test: a measurement to run on a quiet machine.

usage: frame_times.py BIN_DIR [EPISODE LEVEL [SECONDS]]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import play_level as play

# Build-ring item offsets of the four tower families (left, above, below, right), away from edges.
RING = [(-80, 0), (0, -80), (0, 80), (80, 0)]


def build_everywhere(player, bin_dir, episode, level):
    """Pauses, builds a tower of a different family on every open spot away from the edges, then
    plays at fast speed; returns the level's spawn points."""
    ui = play.ui_layers(bin_dir)
    root = ET.parse(os.path.join(bin_dir, "td", "level_%02d_%02d.xml" % (episode, level))).getroot()
    spawns = []
    for point in root.find("points"):
        params = {p.get("name"): float(p.get("value")) for p in point}
        if params.get("spawn") == 1:
            spawns.append((float(point.get("x")), float(point.get("y"))))
    player.click(*play.centre(ui["button/pause_btn"]), settle=0.3)
    for i, spot in enumerate(root.find("spots")):
        x, y = float(spot.get("x")), float(spot.get("y"))
        if not (150 < x < 874 and 150 < y < 650):
            continue
        dx, dy = RING[i % len(RING)]
        player.click(x, y, settle=0.35)
        player.click(x + dx, y + dy, settle=0.35)
    player.click(*play.centre(ui["button/speed_btn"]), settle=0.3)
    return spawns


def call_waves(player, spawns):
    """Calls the next waves as soon as their markers show."""
    for sx, sy in spawns:
        mx, my = int(min(max(sx, 0), 1024)), int(min(max(sy, 0), 760))
        player.click(mx - 24 if mx > 512 else mx + 24, my, settle=0.1)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    bin_dir = os.path.abspath(sys.argv[1])
    episode = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    level = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 90.0
    home = tempfile.mkdtemp(prefix="gemhold_frames_")
    out_dir = tempfile.mkdtemp(prefix="gemhold_frames_shots_")
    display = ":%d" % (600 + os.getpid() % 300)
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1", DISPLAY=display)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log_path = os.path.join(out_dir, "game_output.txt")
    game = None
    try:
        time.sleep(1.0)
        game = subprocess.Popen([os.path.join(bin_dir, "gemhold"), "--level", str(episode), str(level)],
                                cwd=bin_dir, env=env, stdout=open(log_path, "w"), stderr=subprocess.STDOUT)
        player = play.Player(bin_dir, out_dir, env)
        player.find_window()
        player.wait_for_first_frame()
        spawns = build_everywhere(player, bin_dir, episode, level)
        end = time.time() + seconds
        while time.time() < end and game.poll() is None:
            call_waves(player, spawns)
            time.sleep(2.0)
        player.shot("end")
    finally:
        if game and game.poll() is None:
            game.terminate()
            game.wait(timeout=30)
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)
    with open(log_path) as log:
        text = log.read()
    found = re.findall(r"Frame times.*", text)
    print(found[-1] if found else "no frame times in the log")
    print("last screenshot:", os.path.join(out_dir, "end.png"))
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
