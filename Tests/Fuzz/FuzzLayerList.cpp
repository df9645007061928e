// A layout folder's "layers.xml".
#include "Core/File/PsdFolder.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    file::PsdFolder folder(u"layout", nullptr);
    // After parsing, both listings and a read of each layer by index walk whatever structure the
    // parse built, whether or not the input was well formed.
    folder.ParseLayerList(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<WString> names;
    folder.ListLayers(u"", true, names, false);
    folder.ListGroups(u"", names, true);
    for (int32_t i = 0; i < folder.GetLayerCount(); ++i)
        (void)folder.GetLayer(i);
    return 0;
}
