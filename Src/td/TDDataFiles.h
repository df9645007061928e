#pragma once
// Where the simulation reads its data. With a root folder set (the runner's --data, the tests),
// "td/..." paths are read from that folder directly; without one they go through the file manager,
// which also serves "td/" from the pack archive "data.dat" when the game mapped it.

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
