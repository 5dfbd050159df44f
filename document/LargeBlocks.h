#pragma once

// A long document's texts, cue lists and save buffers are blocks of many
// megabytes that come and go with each change. glibc's sliding threshold
// would soon serve them from the heap, whose freed pages stay with the
// process: tens of megabytes of a 200,000-cue file held twice over. Fixing the
// threshold keeps each such block mapped on its own, returned when freed.
// Call once at start, before the document is made.
void ReturnLargeBlocksWhenFreed();
