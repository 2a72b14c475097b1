#include "flow/player_stats.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "flow/level_loader.h"
#include "game/level_managers.h"
#include "game/stored_progress.h"
#include "platform/core/trace.h"
#include "platform/haptics/haptics.h"
#include "platform/store/settings_store.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

Callback<LevelLoadType> LevelLoadListener() {
    return Callback<LevelLoadType>::Of<&PlayerStats::OnLevelLoad>();
}

// The sum held within 32 bits: a balance that would run past the stored integer's range stays
// at its end rather than wrapping round.
int SaturatedSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

void PlayerStats::EnsureInitialised() {
    if (initialised_) {
        return;
    }
    // Set first: the writes below go through the operations that call here.
    initialised_ = true;
    MaxHealth = 100;
    FireTime = 0.2f;
    Damage = 20.0f;
    // Without a level UI to show the balance the write raises, but the class is made whole
    // first: a failed display must not leave it half initialised for the rest of the run.
    std::exception_ptr displayError;
    try {
        SetMoney(SettingsStore::Shared().GetInt(kMoneyKey, 0));
    } catch (...) {
        displayError = std::current_exception();
    }
    SetHealth(100.0f);
    LevelLoader::AddOnLevelLoadedListener(LevelLoadListener());
    if (displayError) {
        std::rethrow_exception(displayError);
    }
}

int PlayerStats::Money() {
    EnsureInitialised();
    return _money;
}

void PlayerStats::SetMoney(int value) {
    EnsureInitialised();
    _money = value;
    // Stored also when the display fails: the balance is never lost for want of a UI.
    try {
        LevelManagers::UI().ShowMoney(_money, true);
    } catch (...) {
        SaveMoney();
        throw;
    }
    SaveMoney();
}

float PlayerStats::Health() {
    EnsureInitialised();
    return _health;
}

void PlayerStats::SetHealth(float value) {
    EnsureInitialised();
    Haptics::Play(HapticStyle::LightImpact);
    _health = value < static_cast<float>(MaxHealth) ? value : static_cast<float>(MaxHealth);
}

void PlayerStats::IncreaseMoney(int value) {
    EnsureInitialised();
    LevelCollectedMoney = SaturatedSum(LevelCollectedMoney, value);
    SetMoney(SaturatedSum(_money, value));
    if (Trace::On()) {
        Trace::Emit("money", {{"amount", value}, {"balance", _money}});
    }
}

void PlayerStats::SaveMoney() {
    EnsureInitialised();
    SettingsStore::Shared().SetInt(kMoneyKey, _money);
}

void PlayerStats::OnLevelLoad(LevelLoadType) {
    EnsureInitialised();
    LevelCollectedMoney = 0;
    // Directly, not through SetHealth: a new level is not a hit the player should feel.
    _health = static_cast<float>(MaxHealth);
}

void PlayerStats::Reset() {
    if (initialised_) {
        LevelLoader::RemoveOnLevelLoadedListener(LevelLoadListener());
    }
    initialised_ = false;
    LevelCollectedMoney = 0;
    MaxHealth = 100;
    FireTime = 0.2f;
    Damage = 20.0f;
    _money = 0;
    _health = 100.0f;
}

}  // namespace sky
