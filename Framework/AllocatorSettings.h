#pragma once
// Allocator thresholds the game sets for itself at start-up. A software rasteriser allocates and frees
// megabyte-sized blocks every frame (vertex data, scene bins); with glibc's defaults each such block is
// mapped afresh, faulted in page by page and trimmed back to the kernel when freed.

namespace framework
{
// Keeps large blocks in the heap and freed memory in the process. Returns false where the C library
// has no such settings (nothing changes then).
bool TuneAllocator();
} // namespace framework
