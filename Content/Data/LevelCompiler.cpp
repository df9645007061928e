/*
 * Compiles a level source, one statement per line, into the level XML. Each line becomes a
 * keyword, positional words and name=value options held in a Statement, which also parses numbers
 * and raises errors that carry the file and line. Points, links, spots and waves go into separate
 * buffers as their statements arrive and are joined in a fixed order at the end. So statements may
 * come in any order, except that a link must follow both its points and units must follow their
 * wave. A wave stays open until the next wave or the end of the file, and it must hold at least
 * one unit by then.
 */
#include "LevelCompiler.h"

#include "DesignTable.h"

#include <charconv>
#include <map>
#include <set>
#include <sstream>

namespace content
{
namespace
{

struct Statement
{
    std::string file;
    int line = 0;
    std::vector<std::string> words;             // positional words after the keyword
    // A repeated option name keeps its last value.
    std::map<std::string, std::string> options; // name=value words, in name order

    [[noreturn]] void Error(const std::string& message) const { Fail(file, line, message); }

    double Number(const std::string& text) const
    {
        double value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars must consume the whole text: "12px" stops at 'p' and is refused. An empty
        // text is refused explicitly.
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
            Error("\"" + text + "\" is not a number");
        return value;
    }
    int Integer(const std::string& text) const
    {
        double value = Number(text);
        // "2.5" fails because it differs from its truncation 2, while "3.0" passes as 3.
        if (value != static_cast<int>(value))
            Error("\"" + text + "\" is not a whole number");
        return static_cast<int>(value);
    }
    double Option(const std::string& name, double fallback) const
    {
        auto it = options.find(name);
        return it == options.end() ? fallback : Number(it->second);
    }
    void AllowOptions(const std::set<std::string>& allowed) const
    {
        for (const auto& [name, value] : options)
            if (!allowed.count(name))
                Error("unknown option \"" + name + "\"");
    }
};

/// Shortest text that reads back as the same number ("12", "0.5", "-65").
std::string Num(double value)
{
    char buffer[32];
    // Without a format argument to_chars writes the shortest round-trip form: 55.0 gives "55" and
    // 1.2 gives "1.2".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string CompileLevel(const std::string& sourcePath)
{
    std::istringstream text(ReadFile(sourcePath));
    std::string art;
    std::string budget;
    // Defaults to "0" so the waves element has a timeout even when the source has no waves
    // statement.
    std::string wavesTimeout = "0";
    std::ostringstream points, links, spots, waves;
    std::set<int> pointIds;
    bool waveOpen = false;
    int waveCount = 0;
    int waveUnits = 0;
    std::string line;
    int number = 0;

    // An error raised here reports the line of the statement that closes the wave: the next wave,
    // or the last line at the end of the file.
    auto closeWave = [&](const Statement& at)
    {
        if (!waveOpen)
            return;
        if (waveUnits == 0)
            at.Error("the previous wave has no units");
        waves << "    </wave>\n";
        waveOpen = false;
    };

    while (std::getline(text, line))
    {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        Statement st{sourcePath, number, {}, {}};
        std::string keyword;
        std::istringstream words(trimmed);
        words >> keyword;
        // Words are split on whitespace. A word with '=' becomes an option split at its first '=',
        // so "a=b=c" gives name "a" and value "b=c".
        for (std::string word; words >> word;)
        {
            size_t eq = word.find('=');
            if (eq == std::string::npos)
                st.words.push_back(word);
            else
                st.options[word.substr(0, eq)] = word.substr(eq + 1);
        }

        if (keyword == "art")
        {
            if (st.words.size() != 1 || st.words[0].find("/td/data/") == std::string::npos)
                st.Error("art needs one path containing /td/data/");
            // A later art or budget statement replaces the earlier value.
            art = st.words[0];
        }
        else if (keyword == "budget")
        {
            if (st.words.size() != 1)
                st.Error("budget needs one number");
            budget = std::to_string(st.Integer(st.words[0]));
        }
        else if (keyword == "point")
        {
            if (st.words.size() < 3)
                st.Error("point needs an id, x and y");
            int id = st.Integer(st.words[0]);
            // insert reports false in .second when the id is already present.
            if (!pointIds.insert(id).second)
                st.Error("point " + std::to_string(id) + " is defined twice");
            points << "    <point id=\"" << id << "\" x=\"" << Num(st.Number(st.words[1])) << "\" y=\""
                   << Num(st.Number(st.words[2])) << "\"";
            // Words after x and y are marks, each written as a param with value 1.
            std::vector<std::string> marks(st.words.begin() + 3, st.words.end());
            if (marks.empty())
                points << "/>\n";
            else
            {
                points << ">\n";
                for (const std::string& mark : marks)
                {
                    if (mark != "spawn" && mark != "goal" && mark != "upper")
                        st.Error("unknown point mark \"" + mark + "\"");
                    points << "      <param name=\"" << mark << "\" value=\"1\"/>\n";
                }
                points << "    </point>\n";
            }
        }
        else if (keyword == "link")
        {
            if (st.words.size() != 4)
                st.Error("link needs sid, eid, anchor x and anchor y");
            int sid = st.Integer(st.words[0]);
            int eid = st.Integer(st.words[1]);
            // pointIds holds only the points from lines above, so a link to a point defined
            // further down is refused.
            if (!pointIds.count(sid) || !pointIds.count(eid))
                st.Error("link joins a point that is not defined above it");
            links << "    <link sid=\"" << sid << "\" eid=\"" << eid << "\" anchor_x=\""
                  << Num(st.Number(st.words[2])) << "\" anchor_y=\"" << Num(st.Number(st.words[3]))
                  << "\"/>\n";
        }
        else if (keyword == "spot")
        {
            if (st.words.size() != 2)
                st.Error("spot needs x and y");
            st.AllowOptions(
                {"cost_gold", "cost_real", "type", "radius_mult", "damage_mult", "income_mult", "tower_id"});
            // Multipliers of 1 show no marker icon; a missing one would read 0 and show one.
            std::map<std::string, std::string> params = {
                {"radius_mult", "1"}, {"damage_mult", "1"}, {"income_mult", "1"}};
            for (const auto& [name, value] : st.options)
                params[name] = Num(st.Number(value));
            // The casts truncate, so cost_gold=0.5 counts as 0 when the picture type is chosen.
            int gold = static_cast<int>(st.Option("cost_gold", 0));
            int gems = static_cast<int>(st.Option("cost_real", 0));
            if (!st.options.count("type"))
                params["type"] = gems > 0 ? "2" : gold > 0 ? "1" : "0";
            spots << "    <spot x=\"" << Num(st.Number(st.words[0])) << "\" y=\""
                  << Num(st.Number(st.words[1])) << "\">\n";
            for (const auto& [name, value] : params)
                spots << "      <param name=\"" << name << "\" value=\"" << value << "\"/>\n";
            spots << "    </spot>\n";
        }
        else if (keyword == "waves")
        {
            st.AllowOptions({"timeout"});
            wavesTimeout = Num(st.Option("timeout", 0));
        }
        else if (keyword == "wave")
        {
            closeWave(st);
            st.AllowOptions({"timeout", "spawn", "award", "scale", "linked"});
            // waveCount is the number of earlier waves, so the first wave (count 0) refuses
            // linked=0, and the second accepts only linked=0 or the default -1.
            int linked = static_cast<int>(st.Option("linked", -1));
            if (linked >= waveCount)
                st.Error("a wave can only be linked to an earlier wave");
            // timeout, spawn and award are truncated to whole numbers (timeout=4.5 writes 4),
            // while scale keeps its decimals.
            waves << "    <wave timeout=\"" << static_cast<int>(st.Option("timeout", 0)) << "\" spawn=\""
                  << static_cast<int>(st.Option("spawn", -1)) << "\" wipeAward=\""
                  << static_cast<int>(st.Option("award", 0)) << "\" scale=\"" << Num(st.Option("scale", 1))
                  << "\" linked=\"" << linked << "\">\n";
            waveOpen = true;
            waveUnits = 0;
            ++waveCount;
        }
        else if (keyword == "units")
        {
            if (!waveOpen)
                st.Error("units outside a wave");
            st.AllowOptions({"kind", "level", "count", "at", "every", "lanes"});
            if (!st.options.count("kind"))
                st.Error("units need a kind");
            // kind must be a whole number; level and count are truncated before the range check.
            int kind = st.Integer(st.options["kind"]);
            int level = static_cast<int>(st.Option("level", 1));
            int count = static_cast<int>(st.Option("count", 1));
            double at = st.Option("at", 0);
            double every = st.Option("every", 45);
            if (level < 1 || level > 3 || count < 1)
                st.Error("level must be 1..3 and count at least 1");
            // Units go in lane -65 unless lanes= lists others.
            std::vector<double> lanes = {-65};
            if (st.options.count("lanes"))
            {
                lanes.clear();
                for (const std::string& lane : Split(st.options["lanes"], '/'))
                    lanes.push_back(st.Number(lane));
            }
            // Unit i stands at at + every*i in lane i mod the lane count: count=3 at=10 every=45
            // lanes=-40/-90 gives (10,-40), (55,-90), (100,-40).
            for (int i = 0; i < count; ++i)
                waves << "      <unit id=\"" << kind << "\" upgrade=\"" << level << "\" x=\""
                      << Num(at + every * i) << "\" y=\"" << Num(lanes[static_cast<size_t>(i) % lanes.size()])
                      << "\"/>\n";
            waveUnits += count;
        }
        else
            st.Error("unknown statement \"" + keyword + "\"");
    }
    // Closes the last wave, checking it for units, with the file's last line number.
    closeWave(Statement{sourcePath, number, {}, {}});
    // Links and spots are optional and may leave their elements empty; art, budget, a point and a
    // wave are not.
    if (art.empty() || budget.empty() || waveCount == 0 || pointIds.empty())
        Fail(sourcePath, number, "a level needs art, budget, points and at least one wave");

    std::ostringstream out;
    // The element order is fixed, whatever order the source statements came in.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map>\n";
    out << "  <li>" << art << "</li>\n";
    out << "  <budget>" << budget << "</budget>\n";
    out << "  <waves timeout=\"" << wavesTimeout << "\">\n" << waves.str() << "  </waves>\n";
    out << "  <points>\n" << points.str() << "  </points>\n";
    out << "  <links>\n" << links.str() << "  </links>\n";
    out << "  <spots>\n" << spots.str() << "  </spots>\n";
    out << "</map>\n";
    return out.str();
}

} // namespace content
