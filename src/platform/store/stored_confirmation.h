#pragma once
// When a file the store has written is safe from a crash or a closed page. On the desktop that
// is already so when the write returns (it was flushed to the disk); in a browser the file
// lives in memory until the page's file system has been copied into IndexedDB, which confirms
// later. The store traces a value as written only from here, so the trace never claims more
// than is kept. Which of the two a build has is chosen when it is built.
#include <functional>

namespace sky {

// Calls confirmed once what was written so far is kept; at once where the write already is.
void WhenStored(std::function<void()> confirmed);

}  // namespace sky
