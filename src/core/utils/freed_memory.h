#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dravik {

// Gives back to the system the pages that a large one-off job freed (the whole-table reads
// at start): glibc keeps them otherwise, in the arena of the thread that freed them, where
// at a million rows they are several megabytes nothing will use again soon.
inline void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace dravik
