// A mesh library (".lib").
#include "Core/Animation/MeshLibrary.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lightwave::MeshLibrary library;
    // The raw bytes are read as a mesh library; the result is ignored, since only crashes matter.
    library.Read(std::vector<uint8_t>(data, data + size));
    return 0;
}
