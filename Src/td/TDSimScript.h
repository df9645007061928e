#pragma once
// The headless runner's script: one timed player command per line ("T build SPOT TOWER_ID",
// "T buy SPOT", "T upgrade SPOT LEVEL_ID", "T sell SPOT", "T spell I X Y", "T force", "T speed S",
// "T focus X Y"); '#' starts a comment.

#include <string>
#include <vector>

struct TDSimCommand
{
    enum Kind
    {
        Build,
        Buy,
        Upgrade,
        Sell,
        Spell,
        Force,
        Speed,
        Focus,
    };
    double time = 0.0;
    Kind kind = Force;
    int a = 0; // spot, spell button or speed
    int b = 0; // tower id or level id
    float x = 0.0f;
    float y = 0.0f;
    int line = 0; // 1-based line in the script
};

class TDSimScript
{
public:
    // Parses the whole script; on a malformed line returns false with `error` naming the line.
    static bool Parse(const std::string& text, std::vector<TDSimCommand>& out, std::string& error);
};
