// A BMFont description (".fnt").
#include "Core/Render/FontDescription.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    render::FontDescription font;
    render::FontDescription::Failure failure;
    // The bytes are viewed as text without copying. The failure record is passed but never
    // inspected.
    font.Parse(std::string_view(reinterpret_cast<const char*>(data), size), u"fuzz.fnt", &failure);
    return 0;
}
