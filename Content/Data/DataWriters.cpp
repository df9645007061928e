/*
 * Builds the game's data texts from the design files and returns them as strings; writing them out
 * is left to the caller. Tables go through DesignTable; the strings and setup files are read line
 * by line, with blank lines and lines starting with '#' skipped. Every cell is checked, and a bad
 * one is reported through Fail with the file and line. BuildStrings appends the per-step upgrade
 * texts from BuildUpgradeTexts, which prefixes each upgrade's last step text with the hand-written
 * "upgrade_complete" text. BuildUpgrades reads the same upgrades table, turning its "cost_r" and
 * "effects" cells into XML steps.
 */
#include "DataWriters.h"

#include "DesignTable.h"
#include "SheetColumns.h"

#include <charconv>
#include <map>
#include <set>
#include <sstream>

namespace content
{
namespace
{

// The whole text must parse, with nothing before or after it. "12" passes; "12a", " 12" and "+12"
// fail. For whole numbers, "3.5" fails because parsing stops at the '.'.
bool IsNumber(const std::string& text, bool integer)
{
    if (text.empty())
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (integer)
    {
        long value = 0;
        auto result = std::from_chars(begin, end, value);
        return result.ec == std::errc() && result.ptr == end;
    }
    double value = 0;
    auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

int ParseInt(const std::string& file, int line, const std::string& text)
{
    if (!IsNumber(text, true))
        Fail(file, line, "\"" + text + "\" is not a whole number");
    return std::stoi(text);
}

// Escapes the characters that would break a double-quoted XML attribute: "A&B" becomes "A&amp;B".
// Apostrophes are left alone because every attribute here is in double quotes.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Empty pieces are dropped, so "1,,2," gives {"1", "2"} and an empty cell gives no items.
std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> items;
    for (const std::string& item : Split(text, separator))
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace

std::string BuildDataSheet(const std::string& designPath)
{
    DesignTable table(designPath);
    // -1 marks a design column with no sheet column, which is only the flags column.
    std::vector<int> target(table.Header().size(), -1);
    int flagsColumn = -1;
    for (size_t i = 0; i < table.Header().size(); ++i)
    {
        const std::string& name = table.Header()[i];
        if (name == "flags")
        {
            flagsColumn = static_cast<int>(i);
            continue;
        }
        target[i] = SheetColumnIndex(name);
        if (target[i] < 0)
            Fail(designPath, 1, "unknown sheet column \"" + name + "\"");
    }

    std::ostringstream out;
    // The header is a comment row: its first cell is exactly "#".
    out << "#";
    for (size_t c = 1; c < kSheetColumns.size(); ++c)
        out << ";" << kSheetColumns[c].name;
    out << "\n";

    std::set<std::string> ids;
    for (const DesignRow& row : table.Rows())
    {
        // Defaults for cells the design leaves empty: "" for 's' columns, "0" for all others, and
        // "-1" for parent.
        std::array<std::string, kSheetColumns.size()> cells;
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = kSheetColumns[c].kind == 's' ? "" : "0";
        cells[SheetColumnIndex("parent")] = "-1";

        for (size_t i = 0; i < row.cells.size(); ++i)
        {
            const std::string& value = row.cells[i];
            // No cell may hold a comma, the flags cell included.
            if (value.find(',') != std::string::npos)
                Fail(designPath, row.line, "a sheet cell cannot hold a comma: \"" + value + "\"");
            if (static_cast<int>(i) == flagsColumn)
            {
                // Each space-separated flag names a column to set to "1". It must be a 'b' column,
                // except "air", which is accepted whatever its kind.
                for (const std::string& flag : SplitList(value, ' '))
                {
                    int index = SheetColumnIndex(flag);
                    if (index < 0 || (kSheetColumns[index].kind != 'b' && flag != "air"))
                        Fail(designPath, row.line, "\"" + flag + "\" is not a flag column");
                    cells[index] = "1";
                }
                continue;
            }
            if (value.empty())
                continue;
            const SheetColumn& column = kSheetColumns[target[i]];
            // 'f' columns take any number, and other non-'s' columns need a whole number. "2.5"
            // passes in an 'f' column and fails in the others.
            if (column.kind != 's' && !IsNumber(value, column.kind != 'f'))
                Fail(designPath, row.line,
                     std::string("column \"") + std::string(column.name) + "\" needs a number, not \"" +
                         value + "\"");
            cells[target[i]] = value;
        }
        // Ids must differ across rows. Two rows that both leave the id empty share the default "0"
        // and fail.
        const std::string& id = cells[SheetColumnIndex("id")];
        if (!ids.insert(id).second)
            Fail(designPath, row.line, "id " + id + " is used twice");
        for (size_t c = 0; c < cells.size(); ++c)
            out << (c ? ";" : "") << cells[c];
        out << "\n";
    }
    return out.str();
}

// Copies "key ; text" lines, trimmed, to "key;text" lines. A key may appear only once, and a text
// may not contain ';' because ';' separates the key from the text in the output.
std::string BuildStrings(const std::string& designPath, const std::string& upgradesPath)
{
    std::istringstream text(ReadFile(designPath));
    std::ostringstream out;
    std::map<std::string, std::string> values;
    std::set<std::string> keys;
    std::string line;
    int number = 0;
    while (std::getline(text, line))
    {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        size_t split = trimmed.find(';');
        if (split == std::string::npos)
            Fail(designPath, number, "expected \"key ; text\"");
        std::string key = Trim(trimmed.substr(0, split));
        std::string value = Trim(trimmed.substr(split + 1));
        if (key.empty() || value.empty())
            Fail(designPath, number, "empty key or text");
        if (value.find(';') != std::string::npos)
            Fail(designPath, number, "a text cannot contain \";\"");
        if (!keys.insert(key).second)
            Fail(designPath, number, "key \"" + key + "\" is defined twice");
        values[key] = value;
        out << key << ";" << value << "\n";
    }
    // Without an upgrades table only the hand-written texts are returned.
    if (upgradesPath.empty())
        return out.str();
    auto prefix = values.find("upgrade_complete");
    if (prefix == values.end())
        Fail(designPath, number, "the upgrade texts need the key \"upgrade_complete\"");
    std::istringstream generated(BuildUpgradeTexts(upgradesPath, prefix->second));
    while (std::getline(generated, line))
    {
        std::string key = line.substr(0, line.find(';'));
        if (!keys.insert(key).second)
            Fail(designPath, 0, "key \"" + key + "\" is written from " + upgradesPath + ", not by hand");
        out << line << "\n";
    }
    return out.str();
}

// Writes one text per upgrade step, with the step count taken from the '/' list in "cost_r". In
// the text, {name} becomes that step's value of the effect and {-name} the value with its sign
// flipped. With the text "Range +{radius}", effects "radius=10/20" and cost "5/8", id 7 gives
// "upgrade_7_step0;Range +10", then "upgrade_7_step1;Range +20", then "upgrade_7_complete;"
// followed by the prefix, a space and "Range +20".
std::string BuildUpgradeTexts(const std::string& upgradesPath, const std::string& completePrefix)
{
    DesignTable table(upgradesPath);
    std::ostringstream out;
    for (const DesignRow& row : table.Rows())
    {
        const std::string id = table.Cell(row, "id");
        const std::string& pattern = table.Cell(row, "text");
        if (pattern.empty())
            Fail(upgradesPath, row.line, "an upgrade needs its \"text\"");
        std::map<std::string, std::vector<std::string>> effects;
        for (const std::string& effect : SplitList(table.Cell(row, "effects"), ' '))
        {
            size_t eq = effect.find('=');
            // Effects without '=' are skipped here; BuildUpgrades is where they fail.
            if (eq != std::string::npos)
                effects[effect.substr(0, eq)] = SplitList(effect.substr(eq + 1), '/');
        }
        const size_t steps = SplitList(table.Cell(row, "cost_r"), '/').size();
        std::string last;
        for (size_t step = 0; step < steps; ++step)
        {
            std::string text;
            for (size_t i = 0; i < pattern.size(); ++i)
            {
                if (pattern[i] != '{')
                {
                    text += pattern[i];
                    continue;
                }
                size_t close = pattern.find('}', i);
                if (close == std::string::npos)
                    Fail(upgradesPath, row.line, "\"{\" without \"}\" in the text");
                std::string name = pattern.substr(i + 1, close - i - 1);
                const bool negate = !name.empty() && name[0] == '-';
                if (negate)
                    name.erase(0, 1);
                auto values = effects.find(name);
                // Fails when the effect is not listed or has fewer values than there are steps.
                if (values == effects.end() || step >= values->second.size())
                    Fail(upgradesPath, row.line, "the text names \"" + name + "\", which is not an effect");
                std::string value = values->second[step];
                if (negate)
                    value = value[0] == '-' ? value.substr(1) : "-" + value;
                text += value;
                // Jumping to the '}' lets the loop's increment step past it.
                i = close;
            }
            out << "upgrade_" << id << "_step" << step << ";" << text << "\n";
            last = text;
        }
        // With zero steps, `last` is empty and the complete text is just the prefix and a space.
        out << "upgrade_" << id << "_complete;" << completePrefix << " " << last << "\n";
    }
    return out.str();
}

// One "spell;id;icon;icon_off;cooldown" line per row. Id and cooldown must be whole numbers, and
// both icon names must be given.
std::string BuildSpellsSheet(const std::string& designPath)
{
    DesignTable table(designPath);
    std::ostringstream out;
    for (const DesignRow& row : table.Rows())
    {
        int id = ParseInt(designPath, row.line, table.Cell(row, "id"));
        int cooldown = ParseInt(designPath, row.line, table.Cell(row, "cooldown"));
        const std::string& icon = table.Cell(row, "icon");
        const std::string& iconOff = table.Cell(row, "icon_off");
        if (icon.empty() || iconOff.empty())
            Fail(designPath, row.line, "a spell needs both icons");
        out << "spell;" << id << ";" << icon << ";" << iconOff << ";" << cooldown << "\n";
    }
    return out.str();
}

// Only start_gems (a whole number) and sell_refund (any number) are allowed, and a repeated name
// keeps its last value. "start_gems = 250" and "sell_refund = 0.6" give "250;0.6".
std::string BuildSetupSheet(const std::string& designPath)
{
    std::istringstream text(ReadFile(designPath));
    std::string line;
    std::string gems;
    std::string refund;
    int number = 0;
    while (std::getline(text, line))
    {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        size_t split = trimmed.find('=');
        if (split == std::string::npos)
            Fail(designPath, number, "expected \"name = value\"");
        std::string name = Trim(trimmed.substr(0, split));
        std::string value = Trim(trimmed.substr(split + 1));
        if (name == "start_gems" && IsNumber(value, true))
            gems = value;
        else if (name == "sell_refund" && IsNumber(value, false))
            refund = value;
        else
            Fail(designPath, number, "unknown setting or bad value: " + trimmed);
    }
    if (gems.empty() || refund.empty())
        Fail(designPath, number, "start_gems and sell_refund are both needed");
    return gems + ";" + refund + "\n";
}

// Episodes and levels are 1-based in the design and written 0-based. Episode 2, level 1 with ids
// "3,5" gives "1;0;3,5".
std::string BuildUnlocks(const std::string& designPath)
{
    DesignTable table(designPath);
    std::ostringstream out;
    std::set<std::pair<int, int>> seen;
    for (const DesignRow& row : table.Rows())
    {
        int episode = ParseInt(designPath, row.line, table.Cell(row, "episode"));
        int level = ParseInt(designPath, row.line, table.Cell(row, "level"));
        if (episode < 1 || episode > 2 || level < 1 || level > 20)
            Fail(designPath, row.line, "episode must be 1..2 and level 1..20");
        if (!seen.insert({episode, level}).second)
            Fail(designPath, row.line, "level listed twice");
        out << episode - 1 << ";" << level - 1 << ";";
        bool first = true;
        for (const std::string& id : SplitList(table.Cell(row, "ids"), ','))
        {
            out << (first ? "" : ",") << ParseInt(designPath, row.line, id);
            first = false;
        }
        out << "\n";
    }
    // With the range check and duplicates rejected, exactly 40 rows means each of the 2×20 levels
    // is listed once.
    if (seen.size() != 40)
        Fail(designPath, 0,
             "every level of both episodes must be listed (found " + std::to_string(seen.size()) + ")");
    return out.str();
}

// Writes one <upgrade> per row. Its "unlock" cell "E-L" becomes 0-based episode and level
// attributes, "cost_r" gives one to five steps, and each step carries every effect's value for
// that step. cost_g is always 0.
std::string BuildUpgrades(const std::string& designPath)
{
    DesignTable table(designPath);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<upgrades>\n";
    std::set<int> ids;
    for (const DesignRow& row : table.Rows())
    {
        int id = ParseInt(designPath, row.line, table.Cell(row, "id"));
        if (!ids.insert(id).second)
            Fail(designPath, row.line, "upgrade id used twice");
        int section = ParseInt(designPath, row.line, table.Cell(row, "section"));
        if (section < 0 || section > 2)
            Fail(designPath, row.line, "section must be 0, 1 or 2");
        // The unlock cell must split into exactly two pieces around '-', each a whole number.
        std::vector<std::string> unlock = Split(table.Cell(row, "unlock"), '-');
        if (unlock.size() != 2)
            Fail(designPath, row.line, "unlock must read episode-level");
        std::vector<std::string> costs = SplitList(table.Cell(row, "cost_r"), '/');
        if (costs.empty() || costs.size() > 5)
            Fail(designPath, row.line, "an upgrade has one to five steps");

        out << "  <upgrade id=\"" << id << "\" section=\"" << section << "\" icon=\""
            << XmlEscape(table.Cell(row, "icon")) << "\">\n";
        out << "    <unlock episode=\"" << ParseInt(designPath, row.line, unlock[0]) - 1 << "\" level=\""
            << ParseInt(designPath, row.line, unlock[1]) - 1 << "\"/>\n";
        out << "    <targets>\n";
        for (const std::string& target : SplitList(table.Cell(row, "targets"), ','))
            out << "      <target id=\"" << ParseInt(designPath, row.line, target) << "\"/>\n";
        out << "    </targets>\n    <steps>\n";

        // effects: "name=v1/v2/... name=..." -> one value per step.
        std::vector<std::pair<std::string, std::vector<std::string>>> effects;
        // Effects keep their design order in the XML, and each must be a known attribute.
        for (const std::string& effect : SplitList(table.Cell(row, "effects"), ' '))
        {
            size_t eq = effect.find('=');
            if (eq == std::string::npos)
                Fail(designPath, row.line, "effect \"" + effect + "\" needs name=values");
            std::string name = effect.substr(0, eq);
            static const std::set<std::string> known = {"cost",     "strength",   "radius",
                                                        "cooldown", "goldIncome", "speed",
                                                        "maxHP",    "enemyCost",  "startBudget"};
            if (!known.count(name))
                Fail(designPath, row.line, "unknown upgrade attribute \"" + name + "\"");
            std::vector<std::string> values = SplitList(effect.substr(eq + 1), '/');
            // Each effect needs exactly one value per cost step. The values are checked as
            // numbers, so they are written into the XML without escaping.
            if (values.size() != costs.size())
                Fail(designPath, row.line, "\"" + name + "\" needs one value per step");
            for (const std::string& value : values)
                if (!IsNumber(value, false))
                    Fail(designPath, row.line, "\"" + value + "\" is not a number");
            effects.emplace_back(name, values);
        }
        for (size_t step = 0; step < costs.size(); ++step)
        {
            out << "      <step cost_g=\"0\" cost_r=\"" << ParseInt(designPath, row.line, costs[step])
                << "\">\n";
            out << "        <attributes>\n";
            for (const auto& [name, values] : effects)
                out << "          <param name=\"" << name << "\" value=\"" << values[step] << "\"/>\n";
            out << "        </attributes>\n      </step>\n";
        }
        out << "    </steps>\n  </upgrade>\n";
    }
    out << "</upgrades>\n";
    return out.str();
}

} // namespace content
