#pragma once
// Where the simulation reads its data, always through the file manager. With a root folder set (the
// runner's --data, the tests) "td/..." paths are taken inside that folder; without one they are relative
// to the current folder, where "td/" may be served from the pack archive "data.dat".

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
