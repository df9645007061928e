// Dialog animation data.
#include "Core/Animation/AnimData.h"
#include "FuzzSupport.h"

// The bytes go to the parser under a fixed name; the outcome is ignored, so only crashes count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    animation::AnimData anim;
    anim.Parse(std::vector<uint8_t>(data, data + size), u"fuzz.anim");
    return 0;
}
