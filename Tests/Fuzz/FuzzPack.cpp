// A pack archive: its directory, then every entry read whole.
#include "Core/Base/Stream.h"
#include "Core/File/Archiver.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = std::make_unique<base::MemoryStream>(std::vector<uint8_t>(data, data + size));
    // The archive takes over the in-memory stream.
    file::Archiver archive(nullptr, u"", u"fuzz.dat", std::move(stream));
    // Each listed entry is opened and read whole, so every offset and size in the directory gets
    // used. Entries that fail to open are skipped.
    for (const auto& [name, entry] : archive.Entries())
        if (auto file = archive.OpenFile(name))
            (void)file->ReadAll();
    std::vector<WString> names;
    archive.ListFilesIn(u"", names, true, true);
    return 0;
}
