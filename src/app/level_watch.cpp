#include "app/level_watch.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/level_loader.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace sky::app {
namespace {

const char* const kBannerTemplate = "templates/ui/reload_error.json";
const char* const kBannerText = "Panel/Message";

// As Retry leaves a level: every running tween jumps to its end, with the follow-on steps that
// completions start (a slow motion cut short would leave the game slowed down), then whatever
// still runs is discarded.
constexpr int kMaxCompletionRounds = 8;

void CompleteEveryTween() {
    for (int round = 0; round < kMaxCompletionRounds && Tween::CompleteAll() > 0; ++round) {
    }
    Tween::KillAll();
}

}  // namespace

LevelWatch::LevelWatch(World& world)
    : world_(world), bannerTemplate_(Assets::Get().LoadTemplateRef(kBannerTemplate)) {}

void LevelWatch::Poll() {
    const double now = Time::realtimeSinceStartup();
    if (now < nextPoll_) {
        return;
    }
    nextPoll_ = now + kPollSeconds;
    LevelLoader* loader = LevelLoader::Instance.Get();
    if (loader == nullptr || loader->currentTemplate() < 0) {
        return;
    }
    const TemplateAsset* level =
        loader->PlayList()[static_cast<std::size_t>(loader->currentTemplate())].Asset();
    if (level == nullptr) {
        return;
    }
    if (level != watched_) {
        Watch(*level);
    }
    for (WatchedFile& file : files_) {
        const FileStamp stamp = FileStamp::Of(file.file);
        if (stamp == file.seen) {
            continue;
        }
        file.seen = stamp;
        changed_ = true;
        if (std::find(stale_.begin(), stale_.end(), file.key) == stale_.end()) {
            stale_.push_back(file.key);
        }
    }
    // A load under way finishes first; the change is tried at the next poll.
    if (changed_ && !loader->isLoading()) {
        TryReload(*loader);
    }
}

// The stamps start from those the files had when they were read, so that a save made before
// the level came up is reloaded too.
void LevelWatch::Watch(const TemplateAsset& level) {
    watched_ = &level;
    files_.clear();
    for (const TemplateSource& source : Assets::Get().FilesUsedBy(level)) {
        files_.push_back({source.key, source.file, source.stamp});
    }
}

void LevelWatch::TryReload(LevelLoader& loader) {
    changed_ = false;
    try {
        Assets::Get().Reload(stale_, [&loader] { loader.CheckPlayList(); });
    } catch (const DataError& error) {
        ShowError(error.what());
        return;
    }
    stale_.clear();
    HideError();
    if (GameManager::gameState == GameState::Paused) {
        GameManager::GamePauseState(false, false, 1.0f);
    }
    CompleteEveryTween();
    loader.LoadLevel(loader.currentTemplate(), LevelLoadType::Restart);
    // The reloaded files may include others now.
    Watch(*watched_);
}

void LevelWatch::ShowError(const std::string& message) {
    // An editor that writes a file in parts can be seen twice with the same fault: it is said
    // once, and the banner already shows it.
    if (message == shownError_ && banner_.Get() != nullptr) {
        return;
    }
    Log::Warning("the level was not reloaded: " + message);
    if (Trace::On()) {
        Trace::Emit("reload_error", {{"message", message}});
    }
    if (banner_.Get() == nullptr) {
        banner_ = world_.Instantiate(*bannerTemplate_);
        banner_->DontDestroyOnLoad();
    }
    banner_->Find(kBannerText)->GetComponent<Text>()->text =
        "The level was not reloaded:\n" + message + "\nIt plays on as it was; save again to retry.";
    banner_->SetActive(true);
    shownError_ = message;
}

void LevelWatch::HideError() {
    if (GameObject* banner = banner_.Get()) {
        banner->SetActive(false);
    }
    shownError_.clear();
}

}  // namespace sky::app
