#!/usr/bin/python3
"""Plays the tutorial of a new player with real mouse input (the Player of play_level.py).

Level 1 starts with the first hint and stands still; of all the build stones only the one the hint
points at answers; the hint goes once the tower stands and the next one asks for the first wave's start
on its marker; later hints follow their events (the first wave's end, the early wave). Then the skip button and its
confirmation switch the tutorial off, and a second run of the game with the same profile plays
level 1 without a hint. Which hint is up is read from the game's log ("Tutorial: step N shown"),
where it is drawn from screenshots compared with the tutorial's own layout. Every screenshot is kept.

usage: play_tutorial.py BIN_DIR ARTIFACT_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from play_level import (Failure, Player, centre, check, close_unlock_message, layers, level_data, log_text,
                        stop_cleanly, ui_layers)


def wait_for_log(home, text, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        if text in log_text(home):
            return True
        time.sleep(0.3)
    return False


def start_game(bin_dir, out_dir, env, name, args):
    log = open(os.path.join(out_dir, name + "_output.txt"), "w")
    game = subprocess.Popen([os.path.join(bin_dir, "gemhold")] + args, cwd=bin_dir, env=env, stdout=log,
                            stderr=log)
    player = Player(bin_dir, out_dir, env)
    player.find_window()
    player.wait_for_first_frame()
    return game, player


def stop_game(game):
    if game and game.poll() is None:
        game.terminate()
        try:
            game.wait(timeout=20)
        except subprocess.TimeoutExpired:
            game.kill()


def into_level(player, bin_dir, home):
    """From the level's start past its unlock message, when it has one."""
    check(close_unlock_message(player, bin_dir, home), "level 1 is on screen")
    time.sleep(1.0)


def first_run(player, bin_dir, home):
    hints = layers(bin_dir, os.path.join("data", "tutorial"))
    skip = layers(bin_dir, os.path.join("data", "tutorial", "skip"))
    dialog = layers(bin_dir, os.path.join("data", "mm"))
    ui = ui_layers(bin_dir)
    spots, spawn = level_data(bin_dir)
    into_level(player, bin_dir, home)

    check("Tutorial: step 0 shown on level_1_1_start" in log_text(home), "level 1 starts with the first hint")
    player.shot("T01_first_hint")
    time.sleep(1.5)
    player.shot("T02_first_hint_later")
    # The stone the hint names pulses; the field left and right of its glow must stand still.
    gx = spots[0][0]
    fields = [(0, 220, max(1, gx - 110), 440), (gx + 110, 220, 1024 - (gx + 110), 440)]
    for field in fields:
        moved, fraction = player.changed("T01_first_hint", "T02_first_hint_later", field, 0.002)
        check(not moved, "the level stands still while the first hint waits (T02: %.4f)" % fraction)

    # The board, the pointer at the first stone and the bubble are drawn where the layout puts them:
    # they go when the hint does, so compare with a shot after the tower stands.
    sx, sy = spots[0][0], spots[0][1]
    others = [s for s in spots[1:] if not s[2].get("cost_gold", 0) and not s[2].get("cost_real", 0)]
    ox, oy = others[0][0], others[0][1]
    player.click(ox, oy, settle=0.8)
    player.shot("T03_other_stone")
    ring = (ox - 110, oy - 110, 220, 220)
    check(not player.changed("T02_first_hint_later", "T03_other_stone", ring, 0.02)[0],
          "a stone the hint does not point at opens no menu (T03_other_stone)")
    player.click(*centre(ui["button/play_btn"]), settle=0.8)
    check("Screen: in-game menu" not in log_text(home) and "step 0 done" not in log_text(home),
          "play does nothing while the first tower is missing")

    player.click(sx, sy, settle=0.8)
    player.shot("T04_build_menu")
    check(player.changed("T03_other_stone", "T04_build_menu", (sx - 110, sy - 110, 220, 220))[0],
          "the stone the hint points at opens its build menu (T04_build_menu)")
    player.click(sx - 80, sy, settle=1.2)  # the dart tower, left on the ring
    check(wait_for_log(home, "Tutorial: step 0 done on tower_built"), "the first hint goes once the tower stands")
    check(wait_for_log(home, "Tutorial: step 1 shown on tower_built"), "and the next asks for the start")
    player.shot("T05_second_hint")
    arrow = hints["step0/arrow"]
    # The next hint's arrow crosses the same area, so a smaller share of it changes.
    check(player.changed("T02_first_hint_later", "T05_second_hint", arrow, 0.05)[0],
          "the first hint's arrow is gone from the screen (T05_second_hint)")
    board = hints["step1/board"]
    check(player.changed("T04_build_menu", "T05_second_hint", board, 0.01)[0],
          "the board shows the next hint's text (T05_second_hint)")

    # The first wave waits for its start on the marker, as in every level.
    player.click(*centre(ui["button/play_btn"]), settle=1.0)
    check("step 1 done" not in log_text(home), "play does not start the first wave")
    check(spawn, "level 1 has a spawn point")
    w = ui["ui/wave_hint"][2]
    mx, my = int(min(max(spawn[0], 0), 1024)), int(min(max(spawn[1], 0), 760))
    player.click(mx - w / 2 if mx > 512 else mx + w / 2, my, settle=1.0)
    check(wait_for_log(home, "Tutorial: step 1 done on wave_started"), "the start completes the second hint")
    check(wait_for_log(home, "Tutorial: step 2 shown on wave_started"), "and the hint about leaks follows")
    player.shot("T06_wave_walks")

    # The first wave walks into the tower; its end brings the early-wave hint.
    check(wait_for_log(home, "Tutorial: step 3 shown on wave_vanish_1", timeout=240),
          "the end of the first wave brings the early-wave hint")
    time.sleep(0.5)
    player.shot("T07_early_wave_hint")
    if spawn:
        w = ui["ui/wave_hint"][2]
        mx, my = int(min(max(spawn[0], 0), 1024)), int(min(max(spawn[1], 0), 760))
        player.click(mx - w / 2 if mx > 512 else mx + w / 2, my, settle=1.0)
        check(wait_for_log(home, "Tutorial: step 4 shown on wave_forced"),
              "calling the wave early brings the upgrade hint")
        player.shot("T08_upgrade_hint")

    # The skip button asks; the confirmation switches the tutorial off and the hint goes.
    player.move(*centre(skip["button/b4_over"]))
    time.sleep(0.6)
    player.shot("T09_skip_hover")
    player.click(*centre(skip["button/b4_over"]), settle=1.0)
    player.shot("T10_skip_question")
    check(player.changed("T09_skip_hover", "T10_skip_question", (300, 250, 424, 250), 0.2)[0],
          "the skip button asks first (T10_skip_question)")
    player.click(*centre(dialog["button/b5_ok/pos"]), settle=1.0)
    check(wait_for_log(home, "Tutorial: switched off for this profile"), "confirming switches the tutorial off")
    player.shot("T11_skipped")
    check(player.changed("T09_skip_hover", "T11_skipped", hints["step4/board"], 0.2)[0],
          "the hint is gone (T11_skipped)")
    with open(os.path.join(home, "Game", "QM", "profiles.xml"), encoding="utf-8") as f:
        stored = f.read()
    check('avail="false"' in stored or 'avail="0"' in stored, "the profile keeps the tutorial off")


def second_run(player, bin_dir, home):
    into_level(player, bin_dir, home)
    time.sleep(1.0)
    player.shot("T12_again_without_hints")
    check("Tutorial: step" not in log_text(home), "a cancelled tutorial never returns for the profile")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    bin_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    home = tempfile.mkdtemp(prefix="gemhold_tutorial_")
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    display = ":%d" % (90 + (os.getpid() + 250) % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["DISPLAY"] = display
    game = None
    try:
        time.sleep(1.0)
        game, player = start_game(bin_dir, out_dir, env, "first_run", ["--level", "1", "1"])
        first_run(player, bin_dir, home)
        stop_cleanly(game)
        # The second run's log must show only what that run did.
        log = os.path.join(home, "Game", "QM", "log.html")
        shutil.move(log, os.path.join(out_dir, "first_run_log.html"))
        game, player = start_game(bin_dir, out_dir, env, "second_run", ["--level", "1", "1"])
        second_run(player, bin_dir, home)
        stop_cleanly(game)
        print("screenshots in", out_dir)
        return 0
    except (Failure, subprocess.CalledProcessError) as error:
        print("FAILED:", error, "- screenshots in", out_dir)
        return 1
    finally:
        stop_game(game)
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
