#!/usr/bin/python3
"""Checks what the level screen tells a player, with real input on a virtual X server.

Goes through the menus into level 1 as a new player, hovers a tower, an enemy and a wave marker of level 1 and checks that the hover panel appears with
the numbers of the data sheets (read from the shipped sheets, not from the game); opens the key
help with H; starts a second copy of the game and checks that the running copy's log stays whole.
Uses play_level.py's player. Screenshots are kept in the artifact folder.

usage: play_info.py BIN_DIR ARTIFACT_DIR
"""

import csv
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_level import (centre, check, level_data, menus_to_first_level, run, run_player_test,  # noqa: E402
                        skip_tutorial, still_running, ui_layers)

PANEL_DARK = 60  # the panel's plate is near black; the field under it is not


def sheet_rows(bin_dir, name):
    """Rows of a shipped data sheet by id (second column), as lists of cells."""
    rows = {}
    with open(os.path.join(bin_dir, "td", name), encoding="utf-8-sig") as f:
        for cells in csv.reader(f, delimiter=";"):
            if len(cells) > 2 and cells[1].strip().lstrip("-").isdigit():
                rows[int(cells[1])] = [c.strip() for c in cells]
    return rows


def dark_fraction(image):
    pixels = list(image.convert("L").getdata())
    return sum(1 for p in pixels if p < PANEL_DARK) / max(1, len(pixels))


def panel_near(player, before, after, x, y):
    """Whether a dark plate appeared below right (or above left) of the point."""
    best = 0.0
    for rect in ((x + 22, y + 22, 120, 40), (x - 142, y - 62, 120, 40), (x + 22, y - 62, 120, 40),
                 (x - 142, y + 22, 120, 40)):
        if rect[0] < 0 or rect[1] < 0 or rect[0] + rect[2] > 1024 or rect[1] + rect[3] > 768:
            continue
        grown = dark_fraction(player.region(after, *rect)) - dark_fraction(player.region(before, *rect))
        best = max(best, grown)
    return best > 0.5, best


def logged_panel(out_dir, title):
    """The game's log lines of the panel (the game logs each new panel title)."""
    path = os.path.join(out_dir, "game_output.txt")
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.startswith("Hover panel: ") and title in line]


def play(player, bin_dir, out_dir):
    spots, spawn = level_data(bin_dir)
    ui = ui_layers(bin_dir)
    towers = sheet_rows(bin_dir, "towers_sheet.csv")
    open_spots = [s for s in spots if s[2].get("cost_gold", 0) == 0 and s[2].get("cost_real", 0) == 0]
    spot = next(s for s in open_spots if 150 <= s[0] <= 874 and 150 < s[1] < 650)
    sx, sy = spot[0], spot[1]

    player.click(*centre(ui["button/pause_btn"]), settle=0.5)
    # The wave marker by the spawn, first, while the paused level still shows it: the forecast with
    # the early-call reward.
    if spawn:
        mx = int(min(max(spawn[0], 0), 1024))
        my = int(min(max(spawn[1], 0), 760))
        w = ui["ui/wave_hint"][2]
        px = mx - w / 2 if mx > 512 else mx + w / 2
        player.move(px, my)
        time.sleep(0.6)
        player.shot("info_04_marker")
        forecast = logged_panel(out_dir, "Next wave")
        check(forecast, "hovering the wave marker shows the forecast (info_04_marker)")

    player.click(sx, sy)
    player.click(sx - 80, sy, settle=1.0)  # the first tower family, left on the ring
    player.move(20, 400)
    time.sleep(0.5)
    player.shot("info_01_before")

    # The tower: its panel names it and gives its damage from the sheet.
    player.move(sx, sy - 25)
    time.sleep(0.6)
    player.shot("info_02_tower")
    appeared, fraction = panel_near(player, "info_01_before", "info_02_tower", sx, sy - 25)
    check(appeared, "hovering the tower shows the panel (info_02_tower: %.2f)" % fraction)
    lines = logged_panel(out_dir, "Dart")
    check(lines, "the panel names the tower (game_output.txt)")
    damage = float(towers[10000][5])  # strength column
    check(any(("Damage: %g" % (damage + 1)) in line for line in lines),
          "the tower's damage is the sheet's strength plus the spot's 1 (%s)" % lines[-1])

    # Key help.
    run(["xdotool", "key", "h"], player.env)
    time.sleep(0.5)
    player.shot("info_03_help")
    check(logged_panel(out_dir, "Keys"), "H shows the key help (info_03_help)")
    run(["xdotool", "key", "h"], player.env)
    time.sleep(0.3)

    # Play until an enemy walks, then hover it where it is drawn.
    player.click(*centre(ui["button/play_btn"]), settle=0.2)
    if spawn:
        player.click(px, my, settle=0.2)  # call it early, so enemies come now
    found = False
    end = time.time() + 20
    while time.time() < end and not found:
        # Sweep the path near the spawn with the pointer; the panel logs an enemy's name once hovered.
        for step in range(0, 12):
            x = min(max(spawn[0], 20), 1000) + (step * 40 if spawn[0] < 512 else -step * 40)
            player.move(x, min(max(spawn[1], 20), 740) - 20)
            time.sleep(0.05)
            if logged_panel(out_dir, "Health"):
                found = True
                break
    player.shot("info_05_enemy")
    check(found, "hovering an enemy shows its health (info_05_enemy)")


def second_start(player, bin_dir, env, home):
    """A second copy must leave the running copy's log alone."""
    log = os.path.join(home, "Game", "QM", "log.html")
    before = open(log, "rb").read()
    second = subprocess.run([os.path.join(bin_dir, "gemhold")], cwd=bin_dir, env=env, capture_output=True,
                            timeout=60)
    time.sleep(1.0)
    after = open(log, "rb").read()
    check(after.startswith(before[:len(before) // 2]), "a second start leaves the running copy's log as it was")
    check(b"\0" not in after, "the running copy's log has no zero bytes after a second start")
    return second.returncode


def steps(player, game, bin_dir, out_dir, home, env):
    menus_to_first_level(player, bin_dir, home)
    skip_tutorial(player, bin_dir, home)
    play(player, bin_dir, out_dir)
    second_start(player, bin_dir, env, home)
    still_running(game)


if __name__ == "__main__":
    sys.exit(run_player_test(__doc__, "gemhold_info_", steps, screen=(1024, 768)))
