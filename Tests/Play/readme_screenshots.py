#!/usr/bin/python3
"""Makes the README's screenshot of a busy level: docs/screenshots/level.png.

Plays a level of the real game on a virtual X server as frame_times.py does (a tower on every open
spot, waves called early, fast speed), then keeps the logical screen at three quarters of its size
in 256 colours, so the committed picture stays small. Run it by hand after the look changed; the
main menu's picture (docs/screenshots/menu.png) is to be made the same way once the menu is there.

usage: readme_screenshots.py BIN_DIR OUT_DIR [EPISODE LEVEL [SECONDS]]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import frame_times
import play_level as play


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    bin_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    episode = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    level = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 40.0
    os.makedirs(out_dir, exist_ok=True)
    home = tempfile.mkdtemp(prefix="gemhold_readme_")
    shots = tempfile.mkdtemp(prefix="gemhold_readme_shots_")
    display = ":%d" % (300 + os.getpid() % 300)
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1", DISPLAY=display)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        time.sleep(1.0)
        game = subprocess.Popen([os.path.join(bin_dir, "gemhold"), "--level", str(episode), str(level)],
                                cwd=bin_dir, env=env, stdout=open(os.path.join(out_dir, "game_output.txt"), "w"),
                                stderr=subprocess.STDOUT)
        player = play.Player(bin_dir, shots, env)
        player.find_window()
        player.wait_for_first_frame()
        spawns = frame_times.build_everywhere(player, bin_dir, episode, level)
        end = time.time() + seconds
        while time.time() < end and game.poll() is None:
            frame_times.call_waves(player, spawns)
            time.sleep(2.0)
        if game.poll() is not None:
            print("the game ended early with code %d (see %s)" % (game.returncode, out_dir))
            return 1
        player.move(512, 740)  # the pointer off the field
        player.shot("level")
        picture = player.region("level", 0, 0, play.VIRTUAL_W, play.VIRTUAL_H)
        picture = picture.resize((play.VIRTUAL_W * 3 // 4, play.VIRTUAL_H * 3 // 4))
        picture = picture.quantize(256)
        path = os.path.join(out_dir, "level.png")
        picture.save(path, optimize=True)
        print("wrote", path, os.path.getsize(path), "bytes")
        return 0
    finally:
        if game and game.poll() is None:
            game.terminate()
            game.wait(timeout=30)
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(shots, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
