/*
 * Parses the line-based tutorial source into Step records and writes them back out as tutorial
 * XML. A step line opens a new Step, and the text, cmds and onComplete lines after it fill in the
 * most recent one, so the order of lines decides which step a statement belongs to. Every check
 * reports through fail with the current line number. Values must be plain name characters or whole
 * numbers, so the writer prints them into attributes without escaping. Steps are written in source
 * order, each with its condition, its show block and any command blocks.
 */
#include "TutorialCompiler.h"

#include "DesignTable.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace content
{
namespace
{

using Commands = std::vector<std::pair<std::string, int>>;

// One parsed step: its header options plus the text and command lines that followed it, kept in
// source order until the writer runs.
struct Step
{
    int id = 0;
    // condition holds ready-made attribute text that starts with a space, or stays empty when the
    // step names neither level nor shop.
    std::string activate, complete, folder, condition;
    std::vector<std::pair<std::string, std::string>> texts; // place, key
    // Both lists keep source order and repeats; commands is filled from cmds lines, onComplete
    // from onComplete lines.
    Commands commands, onComplete;
};

bool ToInt(const std::string& text, int& out)
{
    // from_chars accepts a leading '-' but no '+' or spaces. The whole text must be consumed, so
    // "12a" fails and "-3" passes. A value outside int's range sets ec and fails too.
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Names attribute values may carry without escaping: the events, keys and folders are all of these.
bool IsName(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/'))
            return false;
    return true;
}

// Writes nothing for an empty list, so a step without commands gets no empty element.
void WriteCommands(std::ostringstream& out, const char* element, const Commands& commands)
{
    if (commands.empty())
        return;
    out << "    <" << element << ">\n";
    for (const auto& [name, value] : commands)
        out << "      <cmd param=\"" << name << "\" value=\"" << value << "\"/>\n";
    out << "    </" << element << ">\n";
}

} // namespace

std::string CompileTutorial(const std::string& sourcePath)
{
    // The only command names accepted on cmds and onComplete lines; any other name is rejected.
    static const std::set<std::string> kCommands = {
        "pause", "dropChanceOverride", "blockShop", "blockUI", "addGems", "addMoney",
        "spot",  "resetSpell",         "holdWaves"};
    std::istringstream text(ReadFile(sourcePath));
    std::vector<Step> steps;
    std::set<int> ids;
    std::string line;
    // 1-based number of the line being read, reported by fail and by the final Fail.
    int number = 0;
    auto fail = [&](const std::string& message) { Fail(sourcePath, number, message); };

    while (std::getline(text, line))
    {
        ++number;
        std::string trimmed = Trim(line);
        // Strips a carriage return left by Windows line endings, then trims again so spaces before
        // it go too.
        if (!trimmed.empty() && trimmed.back() == '\r')
            trimmed = Trim(trimmed.substr(0, trimmed.size() - 1));
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // Splits on whitespace: the first word picks the statement and the rest are its arguments,
        // so no value can contain a space.
        std::istringstream stream(trimmed);
        std::string keyword;
        stream >> keyword;
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back(word);

        if (keyword == "step")
        {
            Step step;
            if (words.empty() || !ToInt(words[0], step.id))
                fail("step needs a whole-number id");
            // Ids must be unique but need not be consecutive or sorted; the XML lists steps in
            // source order.
            if (!ids.insert(step.id).second)
                fail("step " + words[0] + " is defined twice");
            std::string shop, level;
            for (size_t i = 1; i < words.size(); ++i)
            {
                const size_t eq = words[i].find('=');
                const std::string name = words[i].substr(0, eq);
                // A word without '=' gets an empty value, which IsName rejects, so a bare
                // "activate" fails here.
                const std::string value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
                if (!IsName(value))
                    fail("\"" + words[i] + "\" needs a value made of letters, digits, '_', '-' or '/'");
                if (name == "activate")
                    step.activate = value;
                else if (name == "complete")
                    step.complete = value;
                else if (name == "folder")
                    step.folder = value;
                else if (name == "level")
                    level = value;
                else if (name == "shop")
                    shop = value;
                else
                    fail("unknown option \"" + name + "\"");
            }
            if (step.activate.empty() || step.complete.empty() || step.folder.empty())
                fail("a step needs activate=, complete= and folder=");
            if (!level.empty() && !shop.empty())
                fail("a step limited to a level cannot also name shop=");
            if (!level.empty())
            {
                // Example: level=2-3 gives episode 1 and level 2, written as shop="-1" episode="1"
                // level="2"; "0-1" fails because both numbers count from 1.
                const std::vector<std::string> parts = Split(level, '-');
                int episode = 0, index = 0;
                if (parts.size() != 2 || !ToInt(parts[0], episode) || !ToInt(parts[1], index) ||
                    episode < 1 || index < 1)
                    fail("level must be <episode>-<level>, both counted from 1");
                // The game compares 0-based numbers, and only while shop is -1.
                step.condition = " shop=\"-1\" episode=\"" + std::to_string(episode - 1) + "\" level=\"" +
                                 std::to_string(index - 1) + "\"";
            }
            else if (int value = 0; !shop.empty())
            {
                // The number is only checked; its text is written as given, so shop=4 becomes
                // shop="4".
                if (!ToInt(shop, value))
                    fail("shop must be a whole number");
                step.condition = " shop=\"" + shop + "\"";
            }
            // Later text, cmds and onComplete lines attach to this step until the next step line.
            steps.push_back(std::move(step));
            continue;
        }
        if (steps.empty())
            fail("\"" + keyword + "\" before the first step");
        Step& step = steps.back();
        if (keyword == "text")
        {
            if (words.size() != 2 || !IsName(words[0]) || !IsName(words[1]))
                fail("text needs a place and a string key");
            step.texts.emplace_back(words[0], words[1]);
        }
        else if (keyword == "cmds" || keyword == "onComplete")
        {
            // Both statements share one parser and differ only in the list they fill.
            Commands& commands = keyword == "cmds" ? step.commands : step.onComplete;
            if (words.empty())
                fail(keyword + " needs at least one <command>=<value>");
            for (const std::string& word : words)
            {
                const size_t eq = word.find('=');
                int value = 0;
                // Example: addGems=5 appends ("addGems", 5); "addGems", "addGems=x" and "=5" (an
                // empty name, not in the list) all fail.
                if (eq == std::string::npos || !ToInt(word.substr(eq + 1), value))
                    fail("\"" + word + "\" must be <command>=<whole number>");
                const std::string name = word.substr(0, eq);
                if (!kCommands.count(name))
                    fail("unknown command \"" + name + "\"");
                commands.emplace_back(name, value);
            }
        }
        else
            fail("unknown statement \"" + keyword + "\"");
    }
    // An empty or comment-only file gets here, reported with number equal to its line count.
    if (steps.empty())
        Fail(sourcePath, number, "the tutorial needs at least one step");

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tutorial>\n";
    for (const Step& step : steps)
    {
        out << "  <step id=\"" << step.id << "\" activate=\"" << step.activate << "\" complete=\""
            << step.complete << "\">\n";
        // With neither level nor shop the condition is empty and the element is written as
        // <condition/>.
        out << "    <condition" << step.condition << "/>\n";
        out << "    <show folder=\"" << step.folder << "\">\n";
        // Stored as (place, key) but written key first, as string= then place=.
        for (const auto& [place, key] : step.texts)
            out << "      <text string=\"" << key << "\" place=\"" << place << "\"/>\n";
        out << "    </show>\n";
        WriteCommands(out, "cmds", step.commands);
        WriteCommands(out, "onComplete", step.onComplete);
        out << "  </step>\n";
    }
    out << "</tutorial>\n";
    return out.str();
}

} // namespace content
