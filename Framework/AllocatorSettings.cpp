#include "Framework/AllocatorSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework
{
bool TuneAllocator()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (the most glibc allows) come from the heap (and are reused) instead of fresh
    // mappings; freed memory is given back to the kernel only past 256 MiB at the top of the heap, and the
    // heap grows in 16 MiB steps. Setting them fixes the thresholds, which glibc otherwise moves as blocks
    // are freed.
    bool ok = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;
    ok = mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1 && ok;
    ok = mallopt(M_TOP_PAD, 16 << 20) == 1 && ok;
    return ok;
#else
    return false;
#endif
}
} // namespace framework
