#pragma once
// Reads the hand-written design tables (';'-separated cells, '#' comment lines, the first remaining
// line names the columns), so that the sounds follow the towers, units and ammo the design defines.

#include <map>
#include <string>
#include <vector>

namespace content::sound
{

class DesignRows
{
public:
    /// Loads a table; a missing file gives no rows and sets the error text.
    bool Load(const std::string& path);
    const std::string& Error() const { return mError; }
    std::size_t Count() const { return mRows.size(); }

    std::string Text(std::size_t row, const std::string& column) const;
    int Int(std::size_t row, const std::string& column, int fallback = 0) const;
    float Float(std::size_t row, const std::string& column, float fallback = 0.0f) const;
    /// True when the space-separated "flags" cell lists the flag.
    bool Flag(std::size_t row, const std::string& flag) const;

private:
    std::vector<std::string> mColumns;
    std::vector<std::map<std::string, std::string>> mRows;
    std::string mError;
};

} // namespace content::sound
