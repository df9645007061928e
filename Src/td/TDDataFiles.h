#pragma once
// Where the simulation reads its data: "td/..." paths relative to one data folder. The game points
// it at its program folder; the runner and the tests at their own folders.

#include <string>

class TDDataFiles
{
public:
    static void SetRoot(const std::string& folder);
    static const std::string& Root();
    // Reads the whole file as UTF-8 text (a leading byte-order mark is dropped). False when the
    // file cannot be read; `out` is then empty.
    static bool ReadText(const std::string& path, std::string& out);
    static bool Exists(const std::string& path);
};
