/*
 * Reads the unlock table from a data file and parses it line by line into two maps: a cumulative
 * list of the ids available at each (episode, level), and the ids that each line adds on its own.
 * Parse must run before any query. It clears both maps, so calling it again replaces the earlier
 * table. Queries match the exact (episode, level) key, so a pair with no line in the file answers
 * false and no ids.
 */
#include "TDUnlocks.h"

#include "StringTokenizer.h"
#include "TDDataFiles.h"
#include "TDProgress.h"

#include <algorithm>

void TDUnlocks::Load(const std::string& path)
{
    std::string text;
    TDDataFiles::ReadText(path, text);
    Parse(text);
}

void TDUnlocks::Parse(const std::string& text)
{
    mAvailable.clear();
    mNew.clear();
    std::vector<int> running;
    int episode = 0;
    int level = 0;
    // Each line reads "episode;level;ids" once its spaces are removed. An empty episode or level
    // field keeps the value from the line before, so "1;2;5" followed by ";3;7" fills (1,2) and
    // (1,3).
    StringTokenizer lines(StringTokenizer::Trim(text), '\n', true);
    for (std::string line; lines.Next(line);)
    {
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        std::vector<std::string> fields;
        size_t start = 0;
        // The line is split at no more than its first two semicolons, so every later
        // comma-separated id stays in the third field. A line with no semicolon gives a single
        // field.
        for (int i = 0; i < 2; ++i)
        {
            size_t semi = line.find(';', start);
            if (semi == std::string::npos)
                break;
            fields.push_back(line.substr(start, semi - start));
            start = semi + 1;
        }
        fields.push_back(line.substr(std::min(start, line.size())));
        if (fields.size() >= 1 && !fields[0].empty())
            episode = ParseLeadingInt(fields[0]);
        if (fields.size() >= 2 && !fields[1].empty())
            level = ParseLeadingInt(fields[1]);
        std::vector<int> ids;
        // A line that ends in CRLF can leave a lone carriage return, either as the whole third
        // field or as its last token. That is skipped rather than read as an id.
        if (fields.size() == 3 && fields[2] != "\r")
        {
            StringTokenizer tokens(fields[2], ',', true);
            for (std::string token; tokens.Next(token);)
                if (!token.empty() && token != "\r")
                    ids.push_back(ParseLeadingInt(token));
        }
        // The running list grows across all lines in file order, whatever the episode. Lines
        // adding 3 and then 5 give available lists {3} and then {3,5}.
        running.insert(running.end(), ids.begin(), ids.end());
        Available& available = mAvailable[{episode, level}];
        available.ids = running;
        std::sort(available.ids.begin(), available.ids.end());
        // A -1 anywhere in the cumulative list sets the all flag for this line and for every line
        // after it.
        available.all = std::binary_search(available.ids.begin(), available.ids.end(), -1);
        // mNew keeps only this line's ids. A repeated (episode, level) line replaces the earlier
        // mNew entry, while its available list holds the ids of both lines.
        mNew[episode][level] = ids;
    }
}

bool TDUnlocks::IsUnlockedAt(int id, int episode, int level) const
{
    auto it = mAvailable.find({episode, level});
    if (it == mAvailable.end())
        return false;
    const Available& available = it->second;
    return available.all || std::binary_search(available.ids.begin(), available.ids.end(), id);
}

bool TDUnlocks::IsUnlocked(int id, const TDProgress& progress) const
{
    // The furthest level as one pair: the highest episode with the highest level of any episode
    // would open the whole of a new episode as soon as it is entered.
    const auto [episode, level] = progress.FurthestLevel();
    return IsUnlockedAt(id, episode, level);
}

std::vector<int> TDUnlocks::NewUnlocks(int episode, int level) const
{
    auto e = mNew.find(episode);
    if (e == mNew.end())
        return {};
    auto l = e->second.find(level);
    return l == e->second.end() ? std::vector<int>{} : l->second;
}
