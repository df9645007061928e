#!/usr/bin/python3
"""Plays the first level as a player, buys a step in the shop and goes on.

Runs the game on a virtual X server with real mouse input (the Player of play_level.py): three dart
towers on the first level, the result window's "done", the shop's third tab, a War Chest step with
the gems of the profile, and the shop's "return": into level 1-2 after a victory, level 1-1 again
after a defeat (a slow virtual display can lose the level: the rules take one step per frame).
Positions come from the game's own layouts; what was won and bought is read back from the profile
the game writes. Every screenshot is kept in the artifact folder.

usage: play_shop.py BIN_DIR ARTIFACT_DIR
"""

import os
import re
import sys
import time
import xml.etree.ElementTree as ET

from play_level import (Failure, centre, check, close_unlock_message, level_data, run_player_test, skip_tutorial,
                        start_first_wave, still_running)

WAR_CHEST = 112


def layers(bin_dir, layout):
    root = ET.parse(os.path.join(bin_dir, "td", layout, "layers.xml")).getroot()
    return {
        layer.get("name"): tuple(int(float(layer.get(k))) for k in ("x", "y", "width", "height"))
        for layer in root.iter("Layer")
    }


def profile(home):
    path = os.path.join(home, "Game", "QM", "profiles.xml")
    return ET.parse(path).getroot() if os.path.exists(path) else None


def gems(root):
    element = root.find("Profile/gems") if root is not None else None
    return int(element.get("amount")) if element is not None else None


def upgrade_step(root, upgrade_id):
    for element in root.iter("upgrade"):
        if int(element.get("id")) == upgrade_id:
            return int(element.get("level"))
    return None


def won_level(root, n):
    if root is None:
        return False
    return any(int(l.get("n")) == n and int(l.get("episode")) == 0 and int(l.get("stars", "0")) > 0
               for l in root.iter("level"))


def first_step(bin_dir, upgrade_id):
    """The price and start-gold percentage of the upgrade's first step."""
    root = ET.parse(os.path.join(bin_dir, "td", "upgrades.xml")).getroot()
    for upgrade in root.iter("upgrade"):
        if int(upgrade.get("id")) == upgrade_id:
            step = upgrade.find("steps/step")
            params = {p.get("name"): float(p.get("value")) for p in step.iter("param")}
            return int(step.get("cost_r")), params.get("startBudget", 0)
    raise Failure("no upgrade %d in upgrades.xml" % upgrade_id)


def budget(bin_dir, name):
    text = open(os.path.join(bin_dir, "td", name)).read()
    found = re.search(r'<budget>\s*(\d+)', text)
    return int(found.group(1)) if found else None


def play(player, bin_dir, home):
    spots, _ = level_data(bin_dir)
    result = layers(bin_dir, "ui_levelresult")
    shop = layers(bin_dir, "shop")

    # Level 1-1 opens with the message of what it brings (two towers and a spell).
    time.sleep(1.0)
    player.shot("01_unlock_message")
    check(close_unlock_message(player, bin_dir, home, "01_unlock"), "the unlock message leads into the level")
    skip_tutorial(player, bin_dir, home)
    player.shot("02_level")

    # Three dart towers on the first three spots, at normal speed.
    for x, y, _ in spots[:3]:
        player.click(x, y, settle=0.5)
        player.click(x - 80, y, settle=0.8)
    start_first_wave(player, bin_dir)
    player.shot("03_towers_built")

    # Until the result window stands where its "done" button will be.
    done = result["button/done"]
    end = time.time() + 420
    while time.time() < end:
        time.sleep(3.0)
        player.shot("04_result")
        if player.changed("03_towers_built", "04_result", done, 0.5)[0]:
            break
    else:
        raise Failure("level 1-1 never ended (04_result)")
    time.sleep(6.0)  # the result window grows in and tallies
    player.shot("04_result")
    won = won_level(profile(home), 0)
    print("level 1-1 was %s (04_result)" % ("won" if won else "lost"))
    gems_before = gems(profile(home))
    price, percent = first_step(bin_dir, WAR_CHEST)
    check(gems_before is not None and gems_before >= price,
          "the profile holds %s gems after the level, enough for a %d-gem step" % (gems_before, price))

    player.click(*centre(result["button/done"]), settle=1.0)
    player.shot("05_shop")
    check(player.changed("04_result", "05_shop", (297, 26, 429, 82))[0], "\"done\" opens the shop (05_shop)")

    # The third tab holds the level-wide upgrades; the War Chest is its third plate.
    player.click(716, 140, settle=0.8)
    player.shot("06_shop_tab_keep")
    check(player.changed("05_shop", "06_shop_tab_keep", (172, 178, 616, 390))[0],
          "the third tab shows its own plates (06_shop_tab_keep)")
    buy = shop["item_plate/buy_in"]
    bx, by = centre(buy)
    player.move(bx, by + 2 * 99)
    time.sleep(0.5)
    player.shot("07_buy_hover")
    player.click(bx, by + 2 * 99, settle=1.0)
    player.shot("08_bought")
    root = profile(home)
    check(upgrade_step(root, WAR_CHEST) == 0, "the War Chest's first step is stored in the profile")
    check(gems(root) == gems_before - price,
          "the step cost %d gems: %d left of %d (08_bought)" % (price, gems(root), gems_before))
    check(player.changed("07_buy_hover", "08_bought", (172, 178 + 2 * 99, 616, 95))[0],
          "the plate shows the bought step (08_bought)")

    player.click(*centre(shop["button/return_ac"]), settle=2.0)
    player.shot("09_next_level")
    if won:
        check(any(int(l.get("n")) == 1 for l in profile(home).iter("level")), "\"return\" starts level 1-2")
    check(player.changed("08_bought", "09_next_level", (297, 26, 429, 82))[0],
          "\"return\" closes the shop and starts the %s level (09_next_level)" % ("next" if won else "same"))
    start = budget(bin_dir, "level_01_02.xml" if won else "level_01_01.xml")
    if start is not None:
        print("the level starts with %d gold: %d of the level plus %d %% of the War Chest (09_next_level)"
              % (start + int(start * percent / 100), start, percent))
    check(close_unlock_message(player, bin_dir, home, "09_unlock"), "the next level is played (10_next_level_playing)")
    player.shot("10_next_level_playing")


def steps(player, game, bin_dir, out_dir, home, env):
    play(player, bin_dir, home)
    still_running(game)


if __name__ == "__main__":
    sys.exit(run_player_test(__doc__, "gemhold_shop_", steps, args=["--level", "1", "1"]))
