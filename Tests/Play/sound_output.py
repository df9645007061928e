#!/usr/bin/python3
"""Listens to what the real game plays, through SDL's disk audio driver.

The driver writes the mixed output (signed 16-bit stereo at 44100 Hz) to a file in real time, so
a stretch of the file is a stretch of the game. Three runs on a virtual X server:
  1. a new player starts the game: the menu music reaches the output;
  2. the same player with the music volume at 0 in the profile starts the first level and builds
     a tower by the road: the field is silent until the tower shoots, then its shots are heard;
  3. the same with the sound volume at 0 too: the whole run is silent.

usage: sound_output.py BIN_DIR ARTIFACT_DIR
"""

import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_level import (Failure, Player, centre, check, close_unlock_message, layers, level_data,  # noqa: E402
                        skip_tutorial, start_first_wave, stop_cleanly)

RATE = 44100
FRAME_BYTES = 4  # two 16-bit channels


def rms(path, start, end):
    """Root mean square of the samples between two times (seconds) of the output file."""
    with open(path, "rb") as f:
        f.seek(int(start * RATE) * FRAME_BYTES)
        data = f.read(int((end - start) * RATE) * FRAME_BYTES)
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if not samples:
        return 0.0
    return math.sqrt(sum(s * s for s in samples) / len(samples))


def seconds(path):
    return os.path.getsize(path) / (RATE * FRAME_BYTES)


class Run:
    def __init__(self, bin_dir, out_dir, home, name, args):
        self.out = os.path.join(out_dir, name + ".raw")
        self.env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.out,
                        LIBGL_ALWAYS_SOFTWARE="1")
        self.display = ":%d" % (600 + os.getpid() % 300)
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = self.display
        time.sleep(1.0)
        self.log = open(os.path.join(out_dir, name + "_output.txt"), "w")
        self.game = subprocess.Popen([os.path.join(bin_dir, "gemhold")] + args, cwd=bin_dir, env=self.env,
                                     stdout=self.log, stderr=self.log)
        self.player = Player(bin_dir, out_dir, self.env)
        self.player.find_window()
        self.player.wait_for_first_frame()

    def wait_for_output(self, length, timeout=60):
        """Until the output file holds `length` seconds."""
        end = time.time() + timeout
        while time.time() < end:
            if os.path.exists(self.out) and seconds(self.out) >= length:
                return
            time.sleep(0.2)
        raise Failure("the game wrote less than %.1f s of sound to %s" % (length, self.out))

    def finish(self):
        """Stops the game as a desktop does; it must end cleanly."""
        stop_cleanly(self.game)
        self.stop()

    def stop(self):
        if self.game.poll() is None:
            self.game.terminate()
            try:
                self.game.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.game.kill()
        self.xvfb.terminate()
        self.xvfb.wait()


def set_volumes(home, music, sound):
    path = os.path.join(home, "Game", "QM", "profiles.xml")
    tree = ET.parse(path)
    for profile in tree.getroot().iter("Profile"):
        for name, value in (("music", music), ("sound", sound)):
            element = profile.find(name)
            if element is None:
                element = ET.SubElement(profile, name)
            element.set("v", str(value))
    tree.write(path, encoding="utf-8", xml_declaration=True)


def defend(run, bin_dir, home, skip=False):
    """Closes the unlock message (and skips the tutorial of a new profile) and builds a dart tower on
    the spot nearest the road's start."""
    check(close_unlock_message(run.player, bin_dir, home), "the unlock message leads into the level")
    if skip:
        skip_tutorial(run.player, bin_dir, home)
    spots, spawn = level_data(bin_dir)
    free = [s for s in spots if not s[2].get("cost_gold", 0) and not s[2].get("cost_real", 0)]
    x, y, _ = min(free, key=lambda s: (s[0] - spawn[0]) ** 2 + (s[1] - spawn[1]) ** 2)
    run.player.click(x, y, settle=0.6)
    run.player.click(x - 80, y, settle=0.6)
    start_first_wave(run.player, bin_dir)
    ui = layers(bin_dir, "ui")
    run.player.click(*centre(ui["button/speed_btn"]), settle=0.2)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    bin_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    home = tempfile.mkdtemp(prefix="gemhold_sound_")
    run = None
    try:
        # 1. The menu music: the splash screens and the main menu play it from the start.
        run = Run(bin_dir, out_dir, home, "menu", [])
        run.wait_for_output(5.0)
        music = rms(run.out, 2.0, 5.0)
        run.finish()
        check(music > 300, "the menu music reaches the output (rms %.0f)" % music)

        # 2. Music at 0: silence until the tower by the road shoots at the first wave.
        set_volumes(home, 0, 1)
        run = Run(bin_dir, out_dir, home, "level_quiet_music", ["--level", "1", "1"])
        run.wait_for_output(3.0)
        start = seconds(run.out)
        quiet = rms(run.out, 0.5, start)
        defend(run, bin_dir, home, skip=True)
        acted = seconds(run.out)
        run.wait_for_output(acted + 40.0, timeout=120)
        loud = max(rms(run.out, t, t + 1.0) for t in range(int(acted) + 2, int(acted) + 40))
        run.finish()
        check(quiet < 20, "a music volume of 0 silences the level's music (rms %.0f)" % quiet)
        check(loud > 300, "the tower's shots reach the output once the wave comes (loudest second rms %.0f)" % loud)

        # 3. Both volumes at 0: the same actions are silent.
        set_volumes(home, 0, 0)
        run = Run(bin_dir, out_dir, home, "level_silent", ["--level", "1", "1"])
        run.wait_for_output(3.0)
        defend(run, bin_dir, home)
        acted = seconds(run.out)
        run.wait_for_output(acted + 40.0, timeout=120)
        silent = max(rms(run.out, t, t + 1.0) for t in range(0, int(acted) + 40))
        run.finish()
        check(silent < 20, "a sound volume of 0 silences the effects too (loudest second rms %.0f)" % silent)
        return 0
    except (Failure, subprocess.CalledProcessError) as error:
        print("FAILED:", error, "- output in", out_dir)
        return 1
    finally:
        if run:
            run.stop()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
