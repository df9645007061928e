/*
 * Reads a hand-written ';'-separated design table into a header and line-numbered rows, and
 * supplies the helpers the generators share: trimming, splitting, whole-file reads,
 * write-only-if-changed and errors formatted as "file:line: message". The constructor does all the
 * parsing up front, so Column and Cell only look up what is already loaded.
 */
#include "DesignTable.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace content
{

void Fail(const std::string& file, int line, const std::string& message)
{
    throw DesignError(file + ":" + std::to_string(line) + ": " + message);
}

std::string Trim(const std::string& text)
{
    // Only spaces, tabs and carriage returns are stripped, so the '\r' of a CRLF file goes here;
    // an all-blank text yields "".
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    // Each separator ends a part, so "a;;b" gives three parts with an empty middle one, and ""
    // still gives one empty part because the last part is always pushed.
    for (char c : text)
    {
        if (c == separator)
        {
            parts.push_back(Trim(current));
            current.clear();
        }
        else
            current += c;
    }
    parts.push_back(Trim(current));
    return parts;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DesignError(path + ":0: cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    {
        // The inner scope closes this reading stream before the same path is opened for writing;
        // equal bytes return early so the file keeps its time stamp.
        std::ifstream old(path, std::ios::binary);
        if (old)
        {
            std::ostringstream existing;
            existing << old.rdbuf();
            if (existing.str() == bytes)
                return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw DesignError(path + ":0: cannot write the file");
}

DesignTable::DesignTable(const std::string& path) : mPath(path)
{
    std::istringstream text(ReadFile(path));
    std::string line;
    // Counts every physical line, comments and blanks included, so a stored line number matches
    // what an editor shows.
    int number = 0;
    while (std::getline(text, line))
    {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        std::vector<std::string> cells = Split(trimmed, ';');
        // The first line that is neither blank nor a comment becomes the header; every later one
        // is a row.
        if (mHeader.empty())
        {
            mHeader = cells;
            continue;
        }
        // A row may leave its trailing cells out; a row with more cells than the header is a mistake.
        if (cells.size() > mHeader.size())
            Fail(path, number,
                 "row has " + std::to_string(cells.size()) + " cells, the header names " +
                     std::to_string(mHeader.size()));
        // Short rows are padded with empty cells so that every row indexes like the header, which
        // Cell relies on.
        cells.resize(mHeader.size());
        mRows.push_back({number, cells});
    }
    // A file holding only blanks and comments fails with the number of its last line.
    if (mHeader.empty())
        Fail(path, number, "no header line");
}

int DesignTable::Column(const std::string& name) const
{
    // With a repeated header name the first column wins.
    for (size_t i = 0; i < mHeader.size(); ++i)
        if (mHeader[i] == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& DesignTable::Cell(const DesignRow& row, const std::string& name) const
{
    int index = Column(name);
    if (index < 0)
        Fail(mPath, row.line, "the table has no column \"" + name + "\"");
    return row.cells[static_cast<size_t>(index)];
}

} // namespace content
