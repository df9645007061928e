/*
 * Loads the tutorial XML into steps and collects every problem with its line number, instead of
 * stopping at the first one. Parse resets both lists, rejects text that is not XML or has no
 * tutorial root, then reads each step's id, events, condition, show folder with its texts, and two
 * command lists. A step that lacks a required part is reported and skipped while later steps are
 * still read. IsKnownCommand and IsGameEvent check names against fixed tables, and IsGameEvent
 * also accepts two numbered event patterns.
 */
#include "TDTutorialScript.h"

#include "TDDataFiles.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <tinyxml2.h>

namespace
{
const char* const kCommands[] = {"pause", "dropChanceOverride", "blockShop", "blockUI", "addGems", "addMoney",
                                 "spot",  "resetSpell",         "holdWaves"};

const char* const kEvents[] = {
    "game_play",         "tower_built",        "buildspot_bought",    "wave_forced",    "unlock_window_close",
    "shop_open",         "shop_state_changed", "shop_upgrade_bought", "tower_upgraded", "spell_casted",
    "wave_1_spawned_10", "gem_dropped",        "gem_collected",       "wave_started"};

// A decimal number without sign or leading zero, as the game writes event numbers.
bool IsNumber(std::string_view text)
{
    // Allowing at most nine digits keeps every accepted number within int range. "0" alone passes,
    // but "01" and "" do not.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

const std::string* TDTutorialStep::TextKey(const std::string& place) const
{
    // When two texts share a place, the first in file order wins.
    for (const TDTutorialText& text : mTexts)
        if (text.mPlace == place)
            return &text.mKey;
    return nullptr;
}

bool TDTutorialScript::IsKnownCommand(const std::string& name)
{
    return std::find(std::begin(kCommands), std::end(kCommands), name) != std::end(kCommands);
}

bool TDTutorialScript::IsGameEvent(const std::string& name)
{
    if (std::find(std::begin(kEvents), std::end(kEvents), name) != std::end(kEvents))
        return true;
    std::string_view text = name;
    // The number starts after the 12 characters of "wave_vanish_": "wave_vanish_3" passes, while
    // "wave_vanish_" and "wave_vanish_03" do not.
    if (StartsWith(text, "wave_vanish_"))
        return IsNumber(text.substr(12));
    const std::string_view suffix = "_start";
    // The size test requires at least one character between "level_" and "_start".
    if (StartsWith(text, "level_") && text.size() > 6 + suffix.size() &&
        text.substr(text.size() - suffix.size()) == suffix)
    {
        // Example: "level_2_10_start" leaves "2_10", which splits at the first underscore into 2
        // and 10. "level_2_1_0_start" fails because its second part "1_0" is not a number.
        std::string_view numbers = text.substr(6, text.size() - 6 - suffix.size());
        const size_t sep = numbers.find('_');
        return sep != std::string_view::npos && IsNumber(numbers.substr(0, sep)) &&
               IsNumber(numbers.substr(sep + 1));
    }
    return false;
}

bool TDTutorialScript::Load(const std::string& path)
{
    std::string text;
    if (!TDDataFiles::ReadText(path, text))
    {
        mSteps.clear();
        mProblems = {{0, "cannot be read"}};
        return false;
    }
    return Parse(text);
}

bool TDTutorialScript::Parse(const std::string& text)
{
    mSteps.clear();
    mProblems.clear();
    // Problems are appended in the order they are found, which follows file order.
    auto problem = [this](int line, std::string message) { mProblems.push_back({line, std::move(message)}); };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        // A document that is not XML yields tinyxml2's own error line and message.
        problem(doc.ErrorLineNum(), std::string("does not load: ") + doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("tutorial");
    if (!root)
    {
        problem(1, "no \"tutorial\" element");
        return false;
    }
    // A missing list element gives no commands. Commands keep file order.
    auto readCommands = [&](const tinyxml2::XMLElement* list, std::vector<TDTutorialCommand>& out)
    {
        for (auto* cmd = list ? list->FirstChildElement("cmd") : nullptr; cmd;
             cmd = cmd->NextSiblingElement("cmd"))
        {
            TDTutorialCommand command;
            command.mLine = cmd->GetLineNum();
            if (const char* param = cmd->Attribute("param"))
                command.mName = param;
            // A command without a value keeps 0. A value that is present but not a whole number
            // drops the command.
            if (cmd->Attribute("value") &&
                cmd->QueryIntAttribute("value", &command.mValue) != tinyxml2::XML_SUCCESS)
            {
                problem(command.mLine, "a command value must be a whole number; the command is left out");
                continue;
            }
            // An unknown name is reported but kept, so the step's command list still matches the
            // file.
            if (!IsKnownCommand(command.mName))
                problem(command.mLine, "command \"" + command.mName + "\" does nothing");
            out.push_back(std::move(command));
        }
    };

    // Holds the ids seen so far; a repeated id skips the later step and keeps the first.
    std::set<int> ids;
    for (auto* element = root->FirstChildElement("step"); element;
         element = element->NextSiblingElement("step"))
    {
        TDTutorialStep step;
        step.mLine = element->GetLineNum();
        if (element->QueryIntAttribute("id", &step.mId) != tinyxml2::XML_SUCCESS)
        {
            problem(step.mLine, "a step needs a whole-number id; the step is left out");
            continue;
        }
        if (!ids.insert(step.mId).second)
        {
            problem(step.mLine,
                    "step id " + std::to_string(step.mId) + " is used twice; the second is left out");
            continue;
        }
        const char* activate = element->Attribute("activate");
        const char* complete = element->Attribute("complete");
        // An empty attribute counts as missing.
        if (!activate || !*activate || !complete || !*complete)
        {
            problem(step.mLine, "a step needs \"activate\" and \"complete\" events; the step is left out");
            continue;
        }
        step.mActivate = activate;
        step.mComplete = complete;
        const tinyxml2::XMLElement* condition = element->FirstChildElement("condition");
        if (!condition)
        {
            problem(step.mLine, "a step needs a \"condition\"; the step is left out");
            continue;
        }
        step.mConditionLine = condition->GetLineNum();
        // Absent or unreadable condition attributes fall back to 0.
        step.mShop = condition->IntAttribute("shop", 0);
        step.mEpisode = condition->IntAttribute("episode", 0);
        step.mLevel = condition->IntAttribute("level", 0);
        const tinyxml2::XMLElement* show = element->FirstChildElement("show");
        const char* folder = show ? show->Attribute("folder") : nullptr;
        if (!folder || !*folder)
        {
            // The problem points at the show element when there is one, otherwise at the step.
            problem(show ? show->GetLineNum() : step.mLine,
                    "a step needs a \"show\" with a folder; the step is left out");
            continue;
        }
        step.mFolder = folder;
        for (auto* t = show->FirstChildElement("text"); t; t = t->NextSiblingElement("text"))
        {
            const char* key = t->Attribute("string");
            const char* place = t->Attribute("place");
            // A text without both attributes is reported and dropped, while the step itself is
            // kept.
            if (!key || !place)
            {
                problem(t->GetLineNum(), "a text needs \"string\" and \"place\"");
                continue;
            }
            step.mTexts.push_back({place, key, t->GetLineNum()});
        }
        readCommands(element->FirstChildElement("cmds"), step.mCommands);
        readCommands(element->FirstChildElement("onComplete"), step.mOnComplete);
        mSteps.push_back(std::move(step));
    }
    // No usable step is reported but still returns true; false is kept for text that yields
    // nothing at all.
    if (mSteps.empty())
        problem(1, "the tutorial has no steps");
    return true;
}
