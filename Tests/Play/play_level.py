#!/usr/bin/python3
"""Plays the first level of the real game with real mouse input, as a player would.

Runs the game on a virtual X server, finds its window, sends clicks with xdotool and takes
screenshots of the whole screen. Positions come from the game's own data (the level file and the
HUD layout), so the test follows the content when it changes. Every screenshot is kept in the
artifact folder; a failed check names the screenshot to look at.

usage: play_level.py BIN_DIR ARTIFACT_DIR
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from PIL import Image, ImageChops

SCREEN_W, SCREEN_H = 1280, 1024
VIRTUAL_W, VIRTUAL_H = 1024, 768


class Failure(Exception):
    pass


def run(cmd, env, check=True):
    return subprocess.run(cmd, env=env, check=check, capture_output=True, text=True).stdout.strip()


class Player:
    def __init__(self, bin_dir, out_dir, env):
        self.bin_dir = bin_dir
        self.out_dir = out_dir
        self.env = env
        self.window = None
        self.scale = 1.0
        self.origin = (0, 0)
        self.shots = {}

    def find_window(self, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            found = run(["xdotool", "search", "--onlyvisible", "--name", "Gemhold"], self.env, check=False)
            if found:
                self.window = found.split()[0]
                break
            time.sleep(0.5)
        if not self.window:
            raise Failure("the game window did not appear")
        geometry = run(["xdotool", "getwindowgeometry", "--shell", self.window], self.env)
        values = dict(line.split("=") for line in geometry.splitlines())
        x, y, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The logical screen is scaled uniformly into the window and centred.
        self.scale = min(w / VIRTUAL_W, h / VIRTUAL_H)
        self.origin = (x + (w - VIRTUAL_W * self.scale) / 2, y + (h - VIRTUAL_H * self.scale) / 2)

    def wait_for_first_frame(self, timeout=60):
        """Until the level is on screen (the middle of the screen is no longer black)."""
        end = time.time() + timeout
        while time.time() < end:
            image = self.shot("00_first_frame")
            if sum(image.getpixel(self.to_screen(512, 384))) > 60:
                return
            time.sleep(0.2)
        raise Failure("the level was never drawn (00_first_frame)")

    def to_screen(self, x, y):
        return (round(self.origin[0] + x * self.scale), round(self.origin[1] + y * self.scale))

    def move(self, x, y):
        sx, sy = self.to_screen(x, y)
        run(["xdotool", "mousemove", str(sx), str(sy)], self.env)

    def click(self, x, y, settle=0.6):
        self.move(x, y)
        time.sleep(0.15)
        run(["xdotool", "mousedown", "1"], self.env)
        time.sleep(0.08)
        run(["xdotool", "mouseup", "1"], self.env)
        time.sleep(settle)

    def shot(self, name):
        path = os.path.join(self.out_dir, name + ".png")
        run(["import", "-window", "root", path], self.env)
        image = Image.open(path).convert("RGB")
        self.shots[name] = image
        return image

    def region(self, name, x, y, w, h):
        """A part of a screenshot, in logical coordinates."""
        left, top = self.to_screen(x, y)
        right, bottom = self.to_screen(x + w, y + h)
        return self.shots[name].crop((left, top, right, bottom))

    def changed(self, a, b, rect, threshold=0.02):
        """Fraction of pixels in the logical rectangle that differ clearly between two shots."""
        diff = ImageChops.difference(self.region(a, *rect), self.region(b, *rect)).convert("L")
        pixels = diff.getdata()
        moved = sum(1 for p in pixels if p > 40)
        fraction = moved / max(1, len(pixels))
        return fraction > threshold, fraction


def level_data(bin_dir):
    level = ET.parse(os.path.join(bin_dir, "td", "level_01_01.xml")).getroot()
    spots = []
    for spot in level.find("spots"):
        params = {p.get("name"): float(p.get("value")) for p in spot}
        spots.append((float(spot.get("x")), float(spot.get("y")), params))
    spawn = None
    for point in level.find("points"):
        params = {p.get("name"): float(p.get("value")) for p in point}
        if params.get("spawn") == 1 and spawn is None:
            spawn = (float(point.get("x")), float(point.get("y")))
    return spots, spawn


def ui_layers(bin_dir):
    root = ET.parse(os.path.join(bin_dir, "td", "ui", "layers.xml")).getroot()
    return {
        layer.get("name"): tuple(int(float(layer.get(k))) for k in ("x", "y", "width", "height"))
        for layer in root.iter("Layer")
    }


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def play(player, bin_dir):
    spots, spawn = level_data(bin_dir)
    ui = ui_layers(bin_dir)
    open_spots = [s for s in spots if s[2].get("cost_gold", 0) == 0 and s[2].get("cost_real", 0) == 0]
    check(open_spots, "the level has an open build spot")
    # A spot away from the screen edges, so its menus use the regular arcs.
    spot = next(s for s in open_spots if 150 <= s[0] <= 874 and 150 < s[1] < 650)
    sx, sy = spot[0], spot[1]
    coins = ui["text/coins"]
    tower_box = (sx - 40, sy - 100, 80, 110)
    field = (0, 100, 1024, 560)

    # Pause at once, while the first wave is still on its way: everything up to the spell is done
    # on a still field, so every change on screen comes from the player's own action.
    player.click(*centre(ui["button/pause_btn"]), settle=0.5)
    player.shot("01_paused_start")

    player.click(sx, sy)
    player.shot("02_build_menu")
    check(player.changed("01_paused_start", "02_build_menu", (sx - 110, sy - 110, 220, 220))[0],
          "clicking a build spot opens its build menu (02_build_menu)")

    # The first tower family sits on the left of the build ring.
    player.click(sx - 80, sy, settle=1.0)
    player.shot("03_tower_built")
    check(player.changed("02_build_menu", "03_tower_built", coins, 0.01)[0],
          "building a tower spends gold (03_tower_built)")
    check(player.changed("01_paused_start", "03_tower_built", tower_box)[0],
          "the tower stands on the spot where it was built (03_tower_built)")

    # The tower menu, centred on the tower: "sell" below, the upgrade above.
    player.click(sx, sy - 20)
    player.shot("04_tower_menu")
    check(player.changed("03_tower_built", "04_tower_menu", (sx - 90, sy - 90, 180, 180))[0],
          "clicking the tower opens its menu (04_tower_menu)")
    player.click(sx, sy - 64, settle=1.0)
    player.shot("05_tower_upgraded")
    check(player.changed("03_tower_built", "05_tower_upgraded", coins, 0.01)[0],
          "upgrading the tower spends gold (05_tower_upgraded)")
    check(player.changed("03_tower_built", "05_tower_upgraded", tower_box, 0.01)[0],
          "the upgraded tower looks different (05_tower_upgraded)")

    # Call the first wave early at its marker by the spawn point.
    if spawn:
        mx = int(min(max(spawn[0], 0), 1024))
        my = int(min(max(spawn[1], 0), 760))
        w, h = ui["ui/wave_hint"][2], ui["ui/wave_hint"][3]
        px = mx - w / 2 if mx > 512 else mx + w / 2
        marker = (mx - w if mx > 512 else mx, my - h // 2, w, h)
        player.click(px, my, settle=0.6)
        player.shot("06_early_wave")
        check(player.changed("05_tower_upgraded", "06_early_wave", coins, 0.01)[0],
              "calling a wave early pays its reward (06_early_wave)")
        check(player.changed("05_tower_upgraded", "06_early_wave", marker, 0.05)[0],
              "the wave marker goes once the wave is called (06_early_wave)")

    # Arm the first spell and cast it on the path near the spawn point.
    slot = ui["spell/s0"]
    player.click(*centre(slot))
    player.shot("07_spell_armed")
    target = (min(max(spawn[0], 140), 900), min(max(spawn[1], 140), 640)) if spawn else (512, 384)
    player.click(*target, settle=0.4)
    player.shot("08_spell_cast")
    check(player.changed("07_spell_armed", "08_spell_cast", slot, 0.05)[0],
          "casting the spell starts its cooldown on the button (08_spell_cast)")

    # Still paused: nothing moves on the field.
    player.move(600, 740)
    time.sleep(0.5)
    player.shot("09_paused_a")
    time.sleep(1.5)
    player.shot("10_paused_b")
    moved, fraction = player.changed("09_paused_a", "10_paused_b", field, 0.002)
    check(not moved, "nothing moves on the field while paused (09_paused_a, 10_paused_b: %.4f)" % fraction)

    # Play: the field moves again.
    player.click(*centre(ui["button/play_btn"]), settle=1.5)
    player.shot("11_playing")
    check(player.changed("10_paused_b", "11_playing", field, 0.002)[0],
          "the field moves again after play (11_playing)")

    # Fast: the fast button lights up.
    player.click(*centre(ui["button/speed_btn"]), settle=1.0)
    player.shot("12_fast")
    check(player.changed("11_playing", "12_fast", ui["button/speed_btn"], 0.05)[0],
          "the fast button shows it is active (12_fast)")
    time.sleep(3.0)
    player.shot("13_fast_later")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    bin_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    home = tempfile.mkdtemp(prefix="gemhold_play_")
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    display = ":%d" % (90 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["DISPLAY"] = display
    game = None
    try:
        time.sleep(1.0)
        log = open(os.path.join(out_dir, "game_output.txt"), "w")
        game = subprocess.Popen([os.path.join(bin_dir, "gemhold")], cwd=bin_dir, env=env, stdout=log, stderr=log)
        player = Player(bin_dir, out_dir, env)
        player.find_window()
        player.wait_for_first_frame()
        if game.poll() is not None:
            raise Failure("the game ended early with code %d" % game.returncode)
        play(player, bin_dir)
        if game.poll() is not None:
            raise Failure("the game ended during play with code %d" % game.returncode)
        print("screenshots in", out_dir)
        return 0
    except (Failure, subprocess.CalledProcessError) as error:
        print("FAILED:", error, "- screenshots in", out_dir)
        return 1
    finally:
        if game and game.poll() is None:
            game.terminate()
            try:
                game.wait(timeout=20)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
