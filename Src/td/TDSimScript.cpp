/*
 * Parses the runner's text script into timed commands. Each line loses its '#' comment and is
 * split on whitespace; it must start with a non-negative time followed by a command name whose
 * argument count matches exactly. ReadInt and ReadNumber accept a token only when it is read in
 * full. The first bad line stops parsing with an error naming that line, leaving the commands read
 * so far in out; otherwise the commands are sorted by time.
 */
#include "TDSimScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
bool ReadInt(const std::string& token, int& value)
{
    if (token.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(token.c_str(), &end, 10);
    // The whole token must be read, sign allowed, and lie within one billion either way, e.g.
    // "12x" and "3000000000" fail.
    if (*end != '\0' || v < -1000000000L || v > 1000000000L)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ReadNumber(const std::string& token, double& value)
{
    if (token.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    // Any token strtod reads in full and finite passes, e.g. "1e2" gives 100, while "inf" and
    // "nan" fail.
    return *end == '\0' && std::isfinite(value);
}
} // namespace

bool TDSimScript::Parse(const std::string& text, std::vector<TDSimCommand>& out, std::string& error)
{
    out.clear();
    std::istringstream lines(text);
    std::string line;
    // Numbering counts every line read, blank or comment, so an error points at the script's own
    // line.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Text from '#' to the end of the line is dropped before splitting, so a line holding only
        // a comment is skipped.
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        // fail stores the message and returns false, so Parse can return its result directly.
        auto fail = [&](const std::string& why)
        {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        };
        TDSimCommand c;
        c.line = number;
        if (!ReadNumber(w[0], c.time) || c.time < 0.0)
            return fail("expected a time in seconds, got '" + w[0] + "'");
        if (w.size() < 2)
            return fail("missing command");
        const std::string& cmd = w[1];
        // args(n) asks for exactly n words after the time and the command word, e.g. "5 build 2 7"
        // has four words and passes args(2).
        auto args = [&](size_t n) { return w.size() == n + 2; };
        bool ok = false;
        double x = 0.0;
        double y = 0.0;
        if (cmd == "build" && args(2))
        {
            c.kind = TDSimCommand::Build;
            ok = ReadInt(w[2], c.a) && ReadInt(w[3], c.b);
        }
        else if (cmd == "buy" && args(1))
        {
            c.kind = TDSimCommand::Buy;
            ok = ReadInt(w[2], c.a);
        }
        else if (cmd == "upgrade" && args(2))
        {
            c.kind = TDSimCommand::Upgrade;
            ok = ReadInt(w[2], c.a) && ReadInt(w[3], c.b);
        }
        else if (cmd == "sell" && args(1))
        {
            c.kind = TDSimCommand::Sell;
            ok = ReadInt(w[2], c.a);
        }
        else if (cmd == "spell" && args(3))
        {
            c.kind = TDSimCommand::Spell;
            // The coordinates are read as double and stored as float only once the line is
            // accepted.
            ok = ReadInt(w[2], c.a) && ReadNumber(w[3], x) && ReadNumber(w[4], y);
        }
        else if (cmd == "force" && args(0))
        {
            c.kind = TDSimCommand::Force;
            ok = true;
        }
        else if (cmd == "speed" && args(1))
        {
            c.kind = TDSimCommand::Speed;
            // Only speeds 0, 1 and 2 pass; 0 is the speed the runner treats as paused.
            ok = ReadInt(w[2], c.a) && c.a >= 0 && c.a <= 2;
        }
        else if (cmd == "focus" && args(2))
        {
            c.kind = TDSimCommand::Focus;
            ok = ReadNumber(w[2], x) && ReadNumber(w[3], y);
        }
        else
            return fail("unknown command or wrong number of arguments: '" + cmd + "'");
        if (!ok)
            return fail("malformed argument of '" + cmd + "'");
        // Commands without coordinates store 0, as x and y start at 0.
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
        out.push_back(c);
    }
    // Commands apply in time order; equal times keep the script's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const TDSimCommand& l, const TDSimCommand& r) { return l.time < r.time; });
    return true;
}
