// A PSD layout document.
#include "Core/File/PsdFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    file::PsdFile psd(u"layout", nullptr);
    // Once loading succeeds, each layer's stream is opened by its name and read whole. This uses
    // the offsets and lengths the document declared.
    if (psd.LoadFromMemory(data, size))
        for (int32_t i = 0; i < psd.GetLayerCount(); ++i)
            if (auto stream = psd.OpenStream(psd.GetLayer(i)->name))
                (void)stream->ReadAll();
    return 0;
}
