// In the browser the settings file is written into the page's memory file system; the page
// mounts the data directory as IDBFS, and this copies it into IndexedDB after every write. A
// value counts as stored once IndexedDB has confirmed the copy that followed its write.
//
// Copies run one at a time (two at once would race inside IDBFS): a write that comes while one
// runs waits for the next, which starts as soon as the running one ends and covers every write
// made until then. A copy that fails is reported on the console; its writes stay unconfirmed
// until a later copy (after the next write) succeeds.
#include <emscripten.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/stored_confirmation.h"

namespace sky {
namespace {

struct PendingCopies {
    std::vector<std::function<void()>> running;  // confirmed when the running copy ends
    std::vector<std::function<void()>> waiting;  // written since the running copy began
    std::vector<std::function<void()>> failed;   // their copy failed; the next one retries
    bool copying = false;
};

PendingCopies& Pending() {
    static PendingCopies pending;
    return pending;
}

// clang-format off
EM_JS(void, CopyToIndexedDb, (), {
    FS.syncfs(false, function(error) {
        _skyhook_indexed_db_copied(error ? 0 : 1);
    });
});
// clang-format on

void StartCopy() {
    PendingCopies& pending = Pending();
    pending.running = std::move(pending.failed);
    pending.failed.clear();
    for (std::function<void()>& confirmed : pending.waiting) {
        pending.running.push_back(std::move(confirmed));
    }
    pending.waiting.clear();
    pending.copying = true;
    CopyToIndexedDb();
}

}  // namespace

void WhenStored(std::function<void()> confirmed) {
    PendingCopies& pending = Pending();
    pending.waiting.push_back(std::move(confirmed));
    if (!pending.copying) {
        StartCopy();
    }
}

}  // namespace sky

extern "C" EMSCRIPTEN_KEEPALIVE void skyhook_indexed_db_copied(int succeeded) {
    sky::PendingCopies& pending = sky::Pending();
    std::vector<std::function<void()>> done = std::move(pending.running);
    pending.running.clear();
    pending.copying = false;
    if (succeeded != 0) {
        for (std::function<void()>& confirmed : done) {
            confirmed();
        }
    } else {
        sky::Log::Warning("the settings could not be copied into the browser's storage");
        for (std::function<void()>& confirmed : done) {
            pending.failed.push_back(std::move(confirmed));
        }
    }
    if (!pending.waiting.empty()) {
        sky::StartCopy();
    }
}
