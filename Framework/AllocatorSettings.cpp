#include "Framework/AllocatorSettings.h"

// Any C library header defines __GLIBC__ on glibc; without one the check below never holds.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework
{
bool TuneAllocator()
{
#if defined(__GLIBC__)
    // Blocks below 4 MiB (a frame's vertex data, the rasteriser's per-frame bins) come from the heap and
    // are reused instead of being mapped afresh; bigger ones (decoded images, textures) still get
    // fresh zeroed mappings, which calloc need not clear. Freed memory goes back to the kernel only
    // past 128 MiB at the top of the heap. Setting them fixes the thresholds, which glibc otherwise
    // moves (and trims by) as blocks are freed.
    bool ok = mallopt(M_MMAP_THRESHOLD, 4 << 20) == 1;
    ok = mallopt(M_TRIM_THRESHOLD, 128 << 20) == 1 && ok;
    return ok;
#else
    return false;
#endif
}
} // namespace framework
