#pragma once
// Every displayed text by key, from the semicolon-separated "td/strings.csv". A key the table lacks
// shows "???" and is appended to the file once, so missing translations collect themselves.

#include "Core/Base/Singletone.h"
#include "Core/Base/Types.h"

#include <map>
#include <string_view>

class LocalStrings : public base::Singletone<LocalStrings>
{
public:
    static constexpr std::u16string_view FILE_NAME = u"td/strings.csv";

    LocalStrings(); // loads FILE_NAME through the file manager

    // Replaces the table with the file at `path` (read through the file manager); missing keys are then
    // appended to that file. A missing file gives an empty table.
    void Load(WStringView path);
    // Parses the file's bytes: one "key;text" per line, later lines replacing earlier ones.
    void Parse(std::string_view bytes);

    // The text of `key`, or "???" for an unknown key (which is then added to the file and the table).
    const WString& Get(WStringView key);
    bool Has(WStringView key) const;
    size_t Count() const { return mTable.size(); }

private:
    void AppendMissing(WStringView key) const;

    WString mPath;
    std::map<WString, WString, std::less<>> mTable;
};
