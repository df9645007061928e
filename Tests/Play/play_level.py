#!/usr/bin/python3
"""Plays the real game from its start with real mouse input, as a player would.

Runs the game on a virtual X server with a new player's profile, finds its window, sends clicks
with xdotool and takes screenshots of the whole screen: past the splash screens to the main menu,
through the episode and level selection (choosing a difficulty) into the first level, through
building, upgrading, an early wave, a spell, pause and speed, to a won level and its result, back
to the level selection where the next level is open, and out through the main menu's quit button.
Positions come from the game's own data (the level file and the layouts), so the test follows the
content when it changes. Every screenshot is kept in the artifact folder; a failed check names the
screenshot to look at.

usage: play_level.py BIN_DIR ARTIFACT_DIR
"""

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
        """Until the first screen shows (the middle of the screen is no longer black)."""
        end = time.time() + timeout
        while time.time() < end:
            image = self.shot("00_first_frame")
            if sum(image.getpixel(self.to_screen(512, 384))) > 60:
                return
            time.sleep(0.2)
        raise Failure("nothing was ever drawn (00_first_frame)")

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
        self.last_shot = name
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


def layers(bin_dir, layout):
    root = ET.parse(os.path.join(bin_dir, "td", layout, "layers.xml")).getroot()
    return {
        layer.get("name"): tuple(int(float(layer.get(k, 0))) for k in ("x", "y", "width", "height"))
        for layer in root.iter("Layer")
    }


def ui_layers(bin_dir):
    return layers(bin_dir, "ui")


def first_wave_marker(bin_dir):
    """Where the first wave's marker by the spawn point stands: (press point, marker box), or None."""
    _, spawn = level_data(bin_dir)
    if not spawn:
        return None
    ui = ui_layers(bin_dir)
    mx = int(min(max(spawn[0], 0), 1024))
    my = int(min(max(spawn[1], 0), 760))
    w, h = ui["ui/wave_hint"][2], ui["ui/wave_hint"][3]
    px = mx - w / 2 if mx > 512 else mx + w / 2
    return (px, my), (mx - w if mx > 512 else mx, my - h // 2, w, h)


def start_first_wave(player, bin_dir, settle=0.6):
    """Every level's first wave waits for the player: a press on its marker starts it."""
    marker = first_wave_marker(bin_dir)
    if marker:
        player.click(*marker[0], settle=settle)
    return marker


def log_text(home):
    try:
        with open(os.path.join(home, "Game", "QM", "log.html"), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def current_screen(home):
    """The screen the game's log names last ("level", "unlock message", ...), or None."""
    text = log_text(home)
    at = text.rfind("Screen: ")
    if at < 0:
        return None
    rest = text[at + len("Screen: "):]
    return rest[:min(i for i in (rest.find("<"), rest.find("\n"), len(rest)) if i >= 0)]


def close_unlock_message(player, bin_dir, home, shot_prefix="07_unlock"):
    """Clicks the unlock message's button until the level shows (at once when no message came).
    Each click is checked in the game's log (the next item, or the level screen), so a click a slow
    frame lost is sent again and none lands on the level after the message went."""
    message = layers(bin_dir, os.path.join("data", "message"))
    end = time.time() + 30
    while current_screen(home) not in ("level", "unlock message") and time.time() < end:
        time.sleep(0.2)  # still loading
    for attempt in range(12):
        if current_screen(home) != "unlock message":
            break
        items = log_text(home).count("Unlock message: ")
        player.click(*centre(message["button/ok"]), settle=0.2)
        end = time.time() + 5
        while time.time() < end:
            if log_text(home).count("Unlock message: ") > items or current_screen(home) != "unlock message":
                break
            time.sleep(0.2)
        player.shot("%s_%d" % (shot_prefix, attempt))
    return current_screen(home) == "level"


def centre_box(rect, size=40):
    x, y = centre(rect)
    return (x - size / 2, y - size / 2, size, size)


def level_plate(b):
    """The rectangle of level plate b (from 0) in the level selection."""
    return ((b % 7) * 130 + 77, (b // 7) * 130 + 188, 110, 110)


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def wait_for_screen(home, name, count=1, timeout=30):
    """Until the game's log says the screen opened (the count-th time)."""
    end = time.time() + timeout
    while time.time() < end:
        if log_text(home).count("Screen: %s<" % name) + log_text(home).count("Screen: %s\n" % name) >= count:
            return True
        time.sleep(0.2)
    return False


def menus_to_first_level(player, bin_dir, home):
    """From the splash screens into level 1 as a new player (whose tutorial holds the level still)."""
    menu = layers(bin_dir, "main_menu")
    player.shot("00_splash")
    check(wait_for_screen(home, "splash screens"), "the game opens with its splash screens (00_splash)")
    player.click(20, 20, settle=1.0)  # a click skips the only logo (and is harmless on the menu)
    check(wait_for_screen(home, "main menu"), "the splash screens lead to the main menu")
    time.sleep(1.0)
    player.shot("01_main_menu")
    player.click(*centre(menu["button/b2_play/pos"]), settle=1.0)
    # A new player is asked for a name first.
    check(wait_for_screen(home, "name input"), "play asks a new player's name")
    time.sleep(0.5)
    run(["xdotool", "type", "--delay", "120", "Tester"], player.env)
    time.sleep(0.5)
    player.shot("01_name_typed")
    run(["xdotool", "key", "Return"], player.env)
    check(wait_for_screen(home, "episode selection"), "the named player goes on to the episode selection")
    time.sleep(1.0)
    player.shot("02_episodes")
    player.click(391, 345, settle=1.0)  # the first episode's plate
    check(wait_for_screen(home, "level selection"), "the first episode opens its level selection")
    time.sleep(1.0)
    player.shot("03_levels")
    # The difficulty tabs stand on the bottom edge of the tab picture, 190 apart from x = 336. A new
    # player starts on easy: choose normal, then easy again to play the first level on it.
    levels = layers(bin_dir, "level_select")
    tab = levels["tabs/up_button_ac"]
    edge = tab[1] + tab[3]
    tabs = [(336 + 190 * i - tab[2] / 2, edge - tab[3], tab[2], tab[3]) for i in range(3)]
    player.click(336 + 190, edge - tab[3] / 2, settle=1.0)
    player.shot("04_normal_tab")
    check(player.changed("03_levels", "04_normal_tab", tabs[1], 0.05)[0],
          "the normal tab can be chosen (04_normal_tab)")
    player.click(336, edge - tab[3] / 2, settle=1.0)
    player.shot("04_easy_tab")
    check(player.changed("04_normal_tab", "04_easy_tab", tabs[0], 0.05)[0],
          "and the easy tab again (04_easy_tab)")
    player.click(*centre(level_plate(1)), settle=0.8)
    check(wait_for_screen(home, "message"), "a locked level says what opens it")
    time.sleep(0.5)
    player.shot("05_locked_level")
    check(not wait_for_screen(home, "level", timeout=1), "a new player cannot start level 2 (05_locked_level)")
    run(["xdotool", "key", "Return"], player.env)
    check(wait_for_screen(home, "level selection", 2), "the message goes with Enter, back to the levels")
    time.sleep(0.5)
    player.click(*centre(level_plate(0)), settle=1.0)
    check(wait_for_screen(home, "unlock message"), "level 1 starts with what it brings")
    time.sleep(1.0)
    player.shot("06_unlock_message")
    check(close_unlock_message(player, bin_dir, home), "the unlock message closes after its last item")
    time.sleep(0.5)
    player.shot("08_level")


def skip_tutorial(player, bin_dir, home):
    """Switches the tutorial off for the profile with its skip button and the confirmation's second
    button, for tests that play a level their own way."""
    skip = layers(bin_dir, os.path.join("data", "tutorial", "skip"))
    dialog = layers(bin_dir, os.path.join("data", "mm"))
    player.click(*centre(skip["button/b4_over"]), settle=1.0)
    player.click(*centre(dialog["button/b5_ok/pos"]), settle=1.0)
    check("Tutorial: switched off" in log_text(home), "the tutorial is skipped for this test's player")


def empty_ground(spots):
    """A point of the field far from every build spot and clear of the top bar and the tray."""
    candidates = [(x, y) for x in range(120, 920, 40) for y in range(160, 600, 40)]
    return max(candidates, key=lambda p: min((p[0] - s[0]) ** 2 + (p[1] - s[1]) ** 2 for s in spots))


def build_where_possible(player, spots, built, step):
    """Tries a dart tower on the next free spot; a menu left open because the gold is short is
    closed by a press on empty ground, and the spot is tried again later."""
    ground = empty_ground([(s[0], s[1]) for s in spots])
    for i, (x, y, params) in enumerate(spots):
        if i in built or params.get("cost_gold", 0) or params.get("cost_real", 0):
            continue
        before, after = "30_before_%d" % step, "31_after_%d" % step
        player.shot(before)
        player.click(x, y, settle=0.6)
        player.click(x - 80, y, settle=0.8)  # the first tower family, left on the ring
        player.click(*ground, settle=0.6)
        player.shot(after)
        if player.changed(before, after, (x - 30, y - 90, 60, 90), 0.05)[0]:
            built.add(i)
        return


def win_level(player, bin_dir, home):
    spots, _ = level_data(bin_dir)
    built = set()
    for i, (x, y, params) in enumerate(spots):
        if abs(x - player.first_spot[0]) < 1 and abs(y - player.first_spot[1]) < 1:
            built.add(i)
    end = time.time() + 600
    step = 0
    while time.time() < end:
        step += 1
        text = log_text(home)
        if "Level 1 of episode 1 won" in text:
            break
        if "Level 1 of episode 1 lost" in text:
            raise Failure("the first level was lost (%s)" % player.last_shot)
        if len(built) < 4:
            build_where_possible(player, spots, built, step)
        time.sleep(4.0)
        player.shot("20_winning")
    else:
        raise Failure("the first level did not end in time (20_winning)")
    time.sleep(3.0)
    player.shot("21_result")
    check(True, "the first level is won")


def back_to_levels(player, bin_dir, home):
    result = layers(bin_dir, "ui_levelresult")
    player.click(*centre(result["button/menu"]), settle=1.0)
    check(wait_for_screen(home, "episode selection", 2), "the result's menu button leads to the episodes")
    player.shot("22_episodes_again")
    player.click(391, 345, settle=1.0)
    check(wait_for_screen(home, "level selection", 2), "and on to the levels")
    time.sleep(1.0)
    player.shot("23_levels_after_win")
    check(player.changed("04_easy_tab", "23_levels_after_win", level_plate(1), 0.05)[0],
          "level 2 is open after the first win (23_levels_after_win)")
    plate = level_plate(0)
    stars = (plate[0], plate[1] + plate[3] - 20, plate[2], 40)
    check(player.changed("04_easy_tab", "23_levels_after_win", stars, 0.05)[0],
          "level 1 shows its stars (23_levels_after_win)")
    check(not player.changed("04_easy_tab", "23_levels_after_win", level_plate(9), 0.05)[0],
          "level 10 is still locked (23_levels_after_win)")


def quit_from_main_menu(player, bin_dir, home, game):
    levels = layers(bin_dir, "level_select")
    episodes = layers(bin_dir, "episode_select")
    menu = layers(bin_dir, "main_menu")
    player.click(*centre(levels["button/back"]), settle=1.0)
    player.click(*centre(episodes["button/back"]), settle=1.0)
    check(wait_for_screen(home, "main menu", 2), "the back buttons lead to the main menu")
    time.sleep(1.0)
    player.shot("24_main_menu_again")
    player.click(*centre(menu["button/b1_cloze/pos"]), settle=1.0)
    player.shot("25_quit_asked")
    check(game.poll() is None, "quit asks first (25_quit_asked)")
    dialog = layers(bin_dir, os.path.join("data", "mm"))
    player.click(*centre(dialog["button/b5_ok/pos"]), settle=0.5)
    try:
        code = game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end after quit (24_main_menu_again)")
    check(code == 0, "quit in the main menu ends the game (exit code %d)" % code)


def play(player, bin_dir):
    spots, spawn = level_data(bin_dir)
    ui = ui_layers(bin_dir)
    open_spots = [s for s in spots if s[2].get("cost_gold", 0) == 0 and s[2].get("cost_real", 0) == 0]
    check(open_spots, "the level has an open build spot")
    # A spot away from the screen edges, so its menus use the regular arcs.
    spot = next(s for s in open_spots if 150 <= s[0] <= 874 and 150 < s[1] < 650)
    sx, sy = spot[0], spot[1]
    player.first_spot = (sx, sy)
    coins = ui["text/coins"]
    tower_box = (sx - 40, sy - 100, 80, 110)
    field = (0, 100, 1024, 560)

    # Pause at once, while the first wave waits for its start: everything up to the spell is done
    # on a still field, so every change on screen comes from the player's own action.
    player.click(*centre(ui["button/pause_btn"]), settle=0.5)
    player.shot("L01_paused_start")

    player.click(sx, sy)
    player.shot("L02_build_menu")
    check(player.changed("L01_paused_start", "L02_build_menu", (sx - 110, sy - 110, 220, 220))[0],
          "clicking a build spot opens its build menu (02_build_menu)")

    # The first tower family sits on the left of the build ring.
    player.click(sx - 80, sy, settle=1.0)
    player.shot("L03_tower_built")
    check(player.changed("L02_build_menu", "L03_tower_built", coins, 0.01)[0],
          "building a tower spends gold (03_tower_built)")
    check(player.changed("L01_paused_start", "L03_tower_built", tower_box)[0],
          "the tower stands on the spot where it was built (03_tower_built)")

    # The tower menu, centred on the tower: "sell" below, the upgrade above.
    player.click(sx, sy - 20)
    player.shot("L04_tower_menu")
    check(player.changed("L03_tower_built", "L04_tower_menu", (sx - 90, sy - 90, 180, 180))[0],
          "clicking the tower opens its menu (04_tower_menu)")
    player.click(sx, sy - 64, settle=1.0)
    player.shot("L05_tower_upgraded")
    check(player.changed("L03_tower_built", "L05_tower_upgraded", coins, 0.01)[0],
          "upgrading the tower spends gold (05_tower_upgraded)")
    check(player.changed("L03_tower_built", "L05_tower_upgraded", tower_box, 0.01)[0],
          "the upgraded tower looks different (05_tower_upgraded)")

    # Start the first wave, which waits for the player, at its marker by the spawn point.
    started = start_first_wave(player, bin_dir)
    if started:
        marker = started[1]
        player.shot("L06_early_wave")
        check(not player.changed("L05_tower_upgraded", "L06_early_wave", coins, 0.01)[0],
              "starting the first wave pays no early reward (06_early_wave)")
        check(player.changed("L05_tower_upgraded", "L06_early_wave", marker, 0.05)[0],
              "the wave marker goes once the wave is started (06_early_wave)")

    # Arm the first spell and cast it on the path near the spawn point. The pointer leaves the
    # button, so what changes around it is the armed spell's glow.
    slot = ui["spell/s0"]
    around = (slot[0] - 24, slot[1] - 24, slot[2] + 48, slot[3] + 48)
    player.move(600, 500)
    time.sleep(0.5)
    player.shot("L06_before_spell")
    player.click(*centre(slot))
    player.move(600, 500)
    time.sleep(0.5)
    player.shot("L07_spell_armed")
    check(player.changed("L06_before_spell", "L07_spell_armed", around, 0.02)[0],
          "the armed spell's button glows (07_spell_armed)")
    target = (min(max(spawn[0], 140), 900), min(max(spawn[1], 140), 640)) if spawn else (512, 384)
    player.click(*target, settle=0.4)
    player.shot("L08_spell_cast")
    check(player.changed("L07_spell_armed", "L08_spell_cast", slot, 0.05)[0],
          "casting the spell starts its cooldown on the button (08_spell_cast)")

    # Still paused: nothing moves on the field.
    player.move(600, 740)
    time.sleep(0.5)
    player.shot("L09_paused_a")
    time.sleep(1.5)
    player.shot("L10_paused_b")
    moved, fraction = player.changed("L09_paused_a", "L10_paused_b", field, 0.002)
    check(not moved, "nothing moves on the field while paused (09_paused_a, 10_paused_b: %.4f)" % fraction)

    # Play: the field moves again.
    player.click(*centre(ui["button/play_btn"]), settle=1.5)
    player.shot("L11_playing")
    check(player.changed("L10_paused_b", "L11_playing", field, 0.002)[0],
          "the field moves again after play (11_playing)")

    # Fast: the fast button lights up.
    player.click(*centre(ui["button/speed_btn"]), settle=1.0)
    player.shot("L12_fast")
    check(player.changed("L11_playing", "L12_fast", ui["button/speed_btn"], 0.05)[0],
          "the fast button shows it is active (12_fast)")
    time.sleep(3.0)
    player.shot("L13_fast_later")


def run_player_test(doc, prefix, steps, args=(), screen=(SCREEN_W, SCREEN_H)):
    """The frame of a player test: BIN_DIR and ARTIFACT_DIR from the command line, a new player's
    home, a virtual X server of the given size, the game started with `args` and found on screen.
    `steps(player, game, bin_dir, out_dir, home, env)` plays; a Failure fails the test. A game still
    running afterwards is stopped with SIGTERM and must end cleanly. Returns the exit status."""
    if len(sys.argv) != 3:
        print(doc)
        return 2
    bin_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    home = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    display = ":%d" % (90 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % screen, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["DISPLAY"] = display
    game = None
    try:
        time.sleep(1.0)
        log = open(os.path.join(out_dir, "game_output.txt"), "w")
        game = subprocess.Popen([os.path.join(bin_dir, "gemhold")] + list(args), cwd=bin_dir, env=env, stdout=log,
                                stderr=log)
        player = Player(bin_dir, out_dir, env)
        player.find_window()
        player.wait_for_first_frame()
        if game.poll() is not None:
            raise Failure("the game ended early with code %d" % game.returncode)
        steps(player, game, bin_dir, out_dir, home, env)
        stop_cleanly(game)
        print("screenshots in", out_dir)
        return 0
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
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


def stop_cleanly(game):
    """Stops a game that is still running the way a desktop does (SIGTERM): it must save and end with
    code 0, so that a crash or a sanitizer report at exit fails the test."""
    if game.poll() is not None:
        if game.returncode != 0:
            raise Failure("the game ended with code %d" % game.returncode)
        return
    game.terminate()
    try:
        code = game.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not stop within 20 s of SIGTERM")
    if code != 0:
        raise Failure("the game stopped with code %d after SIGTERM" % code)


def still_running(game):
    if game.poll() is not None:
        raise Failure("the game ended during play with code %d" % game.returncode)


def steps(player, game, bin_dir, out_dir, home, env):
    menus_to_first_level(player, bin_dir, home)
    skip_tutorial(player, bin_dir, home)
    play(player, bin_dir)
    still_running(game)
    win_level(player, bin_dir, home)
    back_to_levels(player, bin_dir, home)
    quit_from_main_menu(player, bin_dir, home, game)


if __name__ == "__main__":
    sys.exit(run_player_test(__doc__, "gemhold_play_", steps))
