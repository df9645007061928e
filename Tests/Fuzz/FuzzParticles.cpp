// A particle effect file (".ptc").
#include "Core/Render/Particles/EffectFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ptc::EffectFile effects;
    std::string error;
    // The lookup runs only on input the parser accepted, so emitter search works on a structure it
    // produced.
    if (effects.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ptc", error))
        (void)effects.FindEmitter("x");
    return 0;
}
