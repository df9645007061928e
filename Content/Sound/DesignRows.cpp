/*
 * Reads a semicolon-separated table into one map per row from header name to trimmed cell, then
 * answers typed lookups by row index and column. Blank lines and lines starting with '#' are
 * skipped, and the first other line becomes the header. Load has to succeed before any lookup has
 * rows to read.
 */
#include "DesignRows.h"

#include <fstream>
#include <sstream>

namespace content::sound
{
namespace
{
// Carriage returns count as blanks, so files with CRLF line ends read the same.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;)
    {
        const auto end = line.find(';', start);
        // A trailing ';' yields a last empty cell, and "a;;b" gives three cells with an empty
        // middle one.
        cells.push_back(Trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            return cells;
        start = end + 1;
    }
}
} // namespace

bool DesignRows::Load(const std::string& path)
{
    mColumns.clear();
    mRows.clear();
    mError.clear();
    std::ifstream in(path);
    if (!in)
    {
        mError = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        std::vector<std::string> cells = Cells(trimmed);
        if (mColumns.empty())
        {
            mColumns = cells;
            continue;
        }
        // A row may leave its last cells out, as the data pipeline's tables allow.
        if (cells.size() > mColumns.size())
        {
            // An over-long row is skipped but loading goes on; only the last such error is kept,
            // and it makes Load return false.
            mError = path + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) +
                     " cells where the header has " + std::to_string(mColumns.size());
            continue;
        }
        // Short rows are padded with empty cells, so every row has every column and lookups fall
        // back for them.
        cells.resize(mColumns.size());
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < cells.size(); ++i)
            row[mColumns[i]] = cells[i];
        mRows.push_back(std::move(row));
    }
    return mError.empty();
}

std::string DesignRows::Text(std::size_t row, const std::string& column) const
{
    // at throws for a row index past the end.
    const auto& cells = mRows.at(row);
    const auto found = cells.find(column);
    return found == cells.end() ? std::string() : found->second;
}

int DesignRows::Int(std::size_t row, const std::string& column, int fallback) const
{
    const std::string text = Text(row, column);
    try
    {
        // Empty or unparsable text gives the fallback; stoi reads a leading number, so "12x" gives
        // 12.
        return text.empty() ? fallback : std::stoi(text);
    }
    catch (const std::exception&)
    {
        return fallback;
    }
}

float DesignRows::Float(std::size_t row, const std::string& column, float fallback) const
{
    const std::string text = Text(row, column);
    try
    {
        return text.empty() ? fallback : std::stof(text);
    }
    catch (const std::exception&)
    {
        return fallback;
    }
}

bool DesignRows::Flag(std::size_t row, const std::string& flag) const
{
    // The flags column is split on whitespace and each word must match the flag exactly.
    std::istringstream words(Text(row, "flags"));
    std::string word;
    while (words >> word)
        if (word == flag)
            return true;
    return false;
}

} // namespace content::sound
