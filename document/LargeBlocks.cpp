#include "document/LargeBlocks.h"

#include <malloc.h>

void ReturnLargeBlocksWhenFreed()
{
    // Small enough for a cue list or a text; large enough that the many
    // small strings of a document stay on the heap.
    constexpr int Threshold = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, Threshold);
}
