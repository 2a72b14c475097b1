#pragma once
// DestroyLater: destroys objects after a delay of game time, whether or not they are active
// (a routine would stop with an inactive host). Checked after Update; an object already gone
// is skipped.
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace sky {

class DestroyLater final : public WorldSystem {
public:
    explicit DestroyLater(World& world) : world_(world) {}

    int order() const override { return 20; }
    void AfterUpdate() override;
    void OnSceneUnloading() override { pending_.clear(); }

    void Schedule(GameObject& object, float seconds);
    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        ObjectId object;
        double at;
    };

    World& world_;
    std::vector<Pending> pending_;
};

}  // namespace sky
