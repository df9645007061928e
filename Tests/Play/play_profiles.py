#!/usr/bin/python3
"""Profiles and options as a player meets them, with real mouse and keyboard input.

A new player types a name, wins level 1 (with the developer's cheat keys, GEMHOLD_CHEATS=1 and
Ctrl+W, so the run stays short), makes a second profile (level 2 is locked for it), switches back (level 2 is open), renames
and deletes a profile with its confirmation, and sets both volumes and the display mode in the
options dialog from the main menu and from a level. The game is then closed and started again: every
choice must be in the profiles file and on screen. Positions come from the game's own layouts.

usage: play_profiles.py BIN_DIR ARTIFACT_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_level import (SCREEN_H, SCREEN_W, Failure, Player, check, close_unlock_message, run,  # noqa: E402
                        skip_tutorial)


def layers(bin_dir, layout):
    root = ET.parse(os.path.join(bin_dir, "td", layout, "layers.xml")).getroot()
    out = {}
    for layer in root.iter("Layer"):
        out[layer.get("name")] = tuple(int(layer.get(k, "0")) for k in ("x", "y", "width", "height"))
    return out


def mid(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


class Game:
    def __init__(self, bin_dir, out_dir, env):
        self.bin_dir, self.out_dir, self.env = bin_dir, out_dir, env
        self.process = None
        self.player = None
        self.music_slider = None

    def start(self, tag):
        log = open(os.path.join(self.out_dir, "game_output_%s.txt" % tag), "w")
        self.process = subprocess.Popen([os.path.join(self.bin_dir, "gemhold")], cwd=self.bin_dir, env=self.env,
                                        stdout=log, stderr=log)
        self.player = Player(self.bin_dir, self.out_dir, self.env)
        self.player.find_window()
        self.player.wait_for_first_frame()
        return self.player

    def refind(self):
        time.sleep(1.5)
        self.player.find_window()

    def stop(self, timeout=30):
        end = time.time() + timeout
        while self.process.poll() is None and time.time() < end:
            time.sleep(0.2)
        if self.process.poll() is None:
            self.process.kill()
            raise Failure("the game did not end after quit")
        if self.process.returncode != 0:
            raise Failure("the game ended with code %d after quit" % self.process.returncode)


def key(player, name, settle=0.5):
    run(["xdotool", "key", "--window", player.window, name], player.env)
    time.sleep(settle)


def confirm_quit(player):
    """Answers the quit question with Return. The game may end, and its window go, between the key's
    press and release, which fails xdotool; whether the game ended cleanly is checked by Game.stop."""
    try:
        key(player, "Return", 1.0)
    except subprocess.CalledProcessError:
        pass


def type_text(player, text, settle=0.5):
    run(["xdotool", "type", "--window", player.window, "--delay", "60", text], player.env)
    time.sleep(settle)


def profiles_file(home):
    return ET.parse(os.path.join(home, "Game", "QM", "profiles.xml")).getroot()


def profile_named(root, name):
    for p in root.iter("Profile"):
        if p.get("name") == name:
            return p
    return None


def play(game, bin_dir, home):
    menu = layers(bin_dir, "main_menu")
    ingame = layers(bin_dir, "data/ingame")
    plist = layers(bin_dir, "data/profiles")
    opts = layers(bin_dir, "options")
    p = game.player

    def button(table, name):
        return mid(table["button/%s/pos" % name])

    def to_main_menu():
        p.click(512, 384, settle=1.5)  # the splash screens: a click skips them
        p.shot("01_main_menu")

    def level_select():
        p.click(*button(menu, "b2_play"), settle=1.0)
        p.click(391, 345, settle=1.0)  # the first episode's plate
        p.shot(game_tag() + "_level_select")

    tags = {"n": 0}

    def game_tag():
        tags["n"] += 1
        return "%02d" % (tags["n"] + 10)

    to_main_menu()
    # A new player: "play" asks for a name first.
    p.click(*button(menu, "b2_play"), settle=1.0)
    p.shot("02_name_input")
    for _ in range(12):
        key(p, "BackSpace", 0.1)
    type_text(p, "Rosa", settle=3.0)  # a slow software frame may lag the keys
    p.shot("03_name_typed")
    key(p, "Return", 1.0)
    p.shot("04_episodes")
    p.click(391, 345, settle=1.0)
    p.shot("05_levels_rosa")
    p.click(77 + 55, 188 + 55, settle=3.0)  # level 1
    p.shot("06_level_1")
    # The unlock message, if the level brings one: its button until it goes.
    check(close_unlock_message(p, bin_dir, home, "06_unlock"), "the unlock message leads into level 1")
    skip_tutorial(p, bin_dir, home)
    # Options from the level: the in-game menu, then its "options".
    key(p, "Escape", 1.0)
    p.click(*button(ingame, "b3_options"), settle=2.0)
    p.shot("07_options_from_level")
    p.click(*mid(opts["buttons/music_dec/b_in"]), settle=0.5)
    p.click(*mid(opts["buttons/music_dec/b_in"]), settle=0.5)
    p.click(*mid(opts["buttons/sound_dec/b_in"]), settle=0.5)
    p.shot("08_options_changed")
    game.music_slider = p.region("08_options_changed", *opts["main_options/music/music_back"])
    p.click(*mid(opts["buttons/close/ok_in"]), settle=2.0)
    p.click(*button(ingame, "b3_resume"), settle=1.0)
    key(p, "ctrl+w", 2.0)  # the cheat chord: the level is won
    p.shot("09_won")
    root = profiles_file(home)
    rosa = profile_named(root, "Rosa")
    check(rosa is not None, "the typed name is the profile's name (03_name_typed)")
    check(float(rosa.find("music").get("v")) == 0.5, "two steps down leave the music at half (08_options_changed)")
    check(float(rosa.find("sound").get("v")) == 0.75, "one step down leaves the sound at 0.75 (08_options_changed)")

    # Back to the main menu through the result window, the shop it leads to, and the next level's
    # in-game menu.
    res = layers(bin_dir, "ui_levelresult")
    shop = layers(bin_dir, "shop")
    p.click(*mid(res["button/done"]), settle=2.0)
    p.shot("09_shop")
    p.click(*mid(shop["button/return_ac"]), settle=3.0)
    check(close_unlock_message(p, bin_dir, home, "09_unlock"), "the shop's return leads into level 2")
    key(p, "Escape", 1.0)
    p.click(*button(ingame, "b3_mmenu"), settle=1.5)
    key(p, "Return", 1.5)  # yes, leave the level being played
    p.shot("10_main_menu_again")

    # A second profile: level 2 is locked for it.
    p.click(*button(menu, "b1_profile"), settle=1.0)
    p.shot("11_profiles")
    p.click(*button(plist, "b1_create"), settle=1.0)
    for _ in range(12):
        key(p, "BackSpace", 0.1)
    type_text(p, "Tom")
    key(p, "Return", 1.0)
    p.shot("12_profiles_tom")
    p.click(*button(plist, "b1_back"), settle=1.0)
    p.click(*button(menu, "b2_play"), settle=1.0)
    p.click(391, 345, settle=1.0)
    p.shot("13_levels_tom")
    plate2 = (77 + 130, 188, 110, 110)
    # Back to the profiles: Rosa again, level 2 open.
    layouts_level = layers(bin_dir, "level_select")
    back = [v for k, v in layouts_level.items() if k.startswith("button/back")]
    p.click(*mid(back[0]), settle=1.0)
    p.click(*mid(back[0]), settle=1.0)
    p.click(*button(menu, "b1_profile"), settle=1.0)
    p.click(*mid(plist["text/profile1"]), settle=1.0)
    p.shot("14_profiles_rosa_again")
    p.click(*button(plist, "b1_back"), settle=1.0)
    p.click(*button(menu, "b2_play"), settle=1.0)
    p.click(391, 345, settle=1.0)
    p.shot("15_levels_rosa")
    check(p.changed("13_levels_tom", "15_levels_rosa", plate2, 0.05)[0],
          "level 2 is locked for the new profile and open for the one that won level 1 (13, 15)")
    p.click(*mid(back[0]), settle=1.0)
    p.click(*mid(back[0]), settle=1.0)

    # Rename Tom, then delete him with the confirmation.
    p.click(*button(menu, "b1_profile"), settle=1.0)
    p.click(*mid(plist["text/profile2"]), settle=1.0)
    p.click(*button(plist, "b1_rename"), settle=1.0)
    type_text(p, "my", settle=3.0)
    p.shot("16_rename_typed")
    key(p, "Return", 1.0)
    p.shot("17_renamed")
    p.click(*button(plist, "b1_delete"), settle=2.5)
    p.shot("18_delete_asked")
    key(p, "Return", 1.0)
    p.shot("19_deleted")
    root = profiles_file(home)
    check(profile_named(root, "Tommy") is None and profile_named(root, "Tom") is None,
          "the confirmed deletion removed the renamed profile (19_deleted)")
    check(root.get("currentProfile") == "Rosa", "after the deletion Rosa is current (19_deleted)")
    p.click(*button(plist, "b1_back"), settle=1.0)

    # Options from the main menu: the display mode (a new profile starts in full screen).
    p.click(*button(menu, "b1_options"), settle=2.0)
    p.shot("20_options_from_menu")
    p.click(*mid(opts["main_options/window/window_nonselected"]), settle=1.0)
    game.refind()
    p.shot("21_windowed")
    p.click(*mid(opts["buttons/close/ok_in"]), settle=2.0)
    p.click(*button(menu, "b1_cloze"), settle=1.0)
    confirm_quit(p)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    bin_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    home = tempfile.mkdtemp(prefix="gemhold_profiles_")
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1",
               GEMHOLD_CHEATS="1")
    display = ":%d" % (90 + (os.getpid() + 250) % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["DISPLAY"] = display
    game = Game(bin_dir, out_dir, env)
    try:
        time.sleep(1.0)
        game.start("first")
        play(game, bin_dir, home)
        game.stop()
        # Everything chosen is kept: the next start opens windowed, on Rosa, with her volumes.
        p = game.start("second")
        p.click(512, 384, settle=1.5)
        p.shot("30_second_start_menu")
        root = profiles_file(home)
        rosa = profile_named(root, "Rosa")
        check(root.get("currentProfile") == "Rosa", "Rosa is still current after a restart")
        check(rosa.find("fs").get("v") in ("false", "0"), "the windowed choice is kept (21_windowed)")
        check(float(rosa.find("music").get("v")) == 0.5 and float(rosa.find("sound").get("v")) == 0.75,
              "both volumes are kept")
        opts = layers(bin_dir, "options")
        menu = layers(bin_dir, "main_menu")
        p.click(*mid(menu["button/b1_options/pos"]), settle=4.0)  # past the opening effect
        p.shot("31_options_after_restart")
        # The same slider as set in the level, though the window's size changed in between.
        now = p.region("31_options_after_restart", *opts["main_options/music/music_back"])
        before = game.music_slider.resize(now.size)
        diff = ImageChops.difference(before, now).convert("L")
        moved = sum(1 for v in diff.getdata() if v > 60) / max(1, now.size[0] * now.size[1])
        check(moved < 0.1, "the music slider shows the kept volume (08, 31: %.3f)" % moved)
        p.click(*mid(opts["buttons/close/ok_in"]), settle=2.0)
        p.click(*mid(menu["button/b1_cloze/pos"]), settle=1.0)
        confirm_quit(p)
        game.stop()
        print("screenshots in", out_dir)
        return 0
    except (Failure, subprocess.CalledProcessError, KeyError) as error:
        print("FAILED:", repr(error), "- screenshots in", out_dir)
        return 1
    finally:
        if game.process and game.process.poll() is None:
            game.process.kill()
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
