#pragma once
// LevelWatch: live reload of the level being played (--watch), for level designers.
//
// A few times a second of real time, at a frame boundary, it compares the stamp (size and
// modification time) of every file the current level was built from (the level file and every
// template it includes or references, transitively) with the stamp the file had when it was
// read. When one has changed it reads the changed files again, with every file that includes
// them, all or nothing, and checks the play list as the loader does at start (Assets::Reload).
// - Loaded: the current level restarts in place with a Restart load, as Retry does (resumed
//   from a pause, every tween completed first), so it opens on its start screen with what a
//   Restart resets; the stored progress and balance are not touched.
// - Not loaded: the level plays on as it was; the error is logged, traced as
//   `reload_error {message}` (once while the same fault stays) and shown in a banner over the
//   screen until a later save loads.
// Polling takes the files' status only: a frame between polls costs a clock comparison.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/file_stamp.h"
#include "platform/data/template_ref.h"
#include "platform/scene/ref.h"

namespace sky {
class GameObject;
class LevelLoader;
class World;
}  // namespace sky

namespace sky::app {

class LevelWatch {
public:
    // Seconds of real time between two looks at the files.
    static constexpr double kPollSeconds = 0.25;

    // Loads the banner's template (DataError when it cannot be used). world must outlive it.
    explicit LevelWatch(World& world);

    // Looks at the files when a poll is due; call it between frames.
    void Poll();

    // The error the banner shows; empty while none is shown.
    const std::string& shownError() const { return shownError_; }

private:
    struct WatchedFile {
        std::string key;
        std::filesystem::path file;
        FileStamp seen;
    };

    void Watch(const TemplateAsset& level);
    void TryReload(LevelLoader& loader);
    void ShowError(const std::string& message);
    void HideError();

    World& world_;
    TemplateRef bannerTemplate_;
    Ref<GameObject> banner_;
    const TemplateAsset* watched_ = nullptr;
    std::vector<WatchedFile> files_;
    // Files changed since they were last loaded; kept after a failed reload, so that fixing
    // another file reads them too.
    std::vector<std::string> stale_;
    bool changed_ = false;  // a change not tried yet
    double nextPoll_ = 0.0;
    std::string shownError_;
};

}  // namespace sky::app
