// The data sheets (towers, units, ammo) and the setup sheet.
#include "FuzzSupport.h"
#include "td/SheetDatabase.h"
#include "td/TDDataFiles.h"
#include "td/TDLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        TDSetLogEnabled(false);
        TDDataFiles::SetRoot(fuzz::Scratch().string()); // art names resolve in an empty folder
        return true;
    }();
    (void)quiet;
    const std::string text = fuzz::Text(data, size);
    auto rows = SheetDatabase::ParseSheet(text, {}, "fuzz.csv");
    for (const SheetRecord& row : rows)
        for (const SheetRecord& child : row.children)
            (void)child.cost;
    SheetDatabase setup;
    setup.ParseSetup(text, "fuzz.csv");
    return 0;
}
