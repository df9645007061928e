#pragma once
// A hand-written design table: ';'-separated cells, '#' comment lines, blank lines ignored, the first
// remaining line names the columns. Cells are trimmed of spaces and tabs. Every row remembers its
// line so that errors name the file and the line.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace content
{

/// Error in a design source; the message already names the file and the line.
class DesignError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Thrown with "file:line: message".
[[noreturn]] void Fail(const std::string& file, int line, const std::string& message);

std::string Trim(const std::string& text);
std::vector<std::string> Split(const std::string& text, char separator);
/// Reads a whole file; throws DesignError when it cannot be read.
std::string ReadFile(const std::string& path);
/// Writes a file only when its bytes differ, so that unchanged outputs keep their time stamps.
void WriteFile(const std::string& path, const std::string& bytes);

struct DesignRow
{
    int line = 0;
    std::vector<std::string> cells;
};

class DesignTable
{
public:
    /// Loads and splits the table; throws DesignError on a row whose cell count differs from the header.
    explicit DesignTable(const std::string& path);

    const std::string& Path() const { return mPath; }
    const std::vector<std::string>& Header() const { return mHeader; }
    const std::vector<DesignRow>& Rows() const { return mRows; }
    /// Index of a column, or -1.
    int Column(const std::string& name) const;
    /// The cell of a named column; throws when the column is missing.
    const std::string& Cell(const DesignRow& row, const std::string& name) const;

private:
    std::string mPath;
    std::vector<std::string> mHeader;
    std::vector<DesignRow> mRows;
};

} // namespace content
