// gemhold_sound: synthesises the game's sound effects, their tag sheet and the music.
// Usage: gemhold_sound <design folder> <td folder>
// Effects and music render on two threads; the output bytes do not depend on the scheduling.

#include "SoundGenerator.h"

#include <iostream>
#include <sstream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_sound <design folder> <td folder>\n";
        return 2;
    }
    content::sound::SoundGenerator generator(argv[1], argv[2]);
    std::ostringstream musicLog;
    bool musicOk = false;
    std::thread music([&] { musicOk = generator.WriteMusic(musicLog); });
    const bool effectsOk = generator.WriteEffects(std::cerr);
    music.join();
    std::cerr << musicLog.str();
    return effectsOk && musicOk ? 0 : 1;
}
