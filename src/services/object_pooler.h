#pragma once
// ObjectPooler: ready-made copies of templates, lent by activating them and returned by
// deactivating them, so that shots and hits create and destroy nothing. The pools are
// class-level and outlive levels; the pooler component that starts builds them from its
// definitions (clearing what an earlier pooler built) and then listens to level loads, each of
// which returns every pooled copy. It starts after the first level load, so it never sees
// FirstEnter.
//
// A request takes the first copy from the front of its pool whose own active flag is off. An
// exhausted pool hands out nothing (None), a new copy that the pool does not keep (Expand) or
// its front copy, moved to the back (UseLast). Copies destroyed by others (a copy attached to a
// level object goes with the level) leave their pool. A request by number finds its pool in a
// table by that number, building and looking up no text key.
#include <map>
#include <string>
#include <vector>

#include "game/level_load_type.h"
#include "platform/core/types.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/copy_pool.h"
#include "services/object_pool_enum.h"
#include "services/object_pool_item.h"

namespace sky {

class ObjectPooler : public Behaviour {
public:
    // Authored; emptied once the pools are built.
    std::vector<ObjectPoolItem> poolObjects;

    // The pooler that built the pools last: the host of the delayed returns.
    static inline Ref<ObjectPooler> Instance;
    static inline std::map<std::string, CopyPool> poolList;
    static inline std::map<std::string, ObjectPoolItem> poolObjectsProperties;

    void Start() override;

    // The object handed out, or null. eulerAngles are world Euler angles in degrees.
    static GameObject* GetPoolObject(const std::string& tag, bool setActive,
                                     const Vector3& spawnPosition, const Vector3& eulerAngles);
    static GameObject* GetPoolObject(ObjectPoolEnum tagEnum, bool setActive,
                                     const Vector3& spawnPosition, const Vector3& eulerAngles);
    // Also makes the object a child of attachTransform, keeping its world pose.
    static GameObject* GetPoolObject(ObjectPoolEnum tagEnum, bool setActive,
                                     const Vector3& spawnPosition, const Vector3& eulerAngles,
                                     Transform* attachTransform);
    // At the world origin with no rotation, then attached.
    static GameObject* GetPoolObject(ObjectPoolEnum tagEnum, bool setActive,
                                     Transform* attachTransform);

    static void AddPool(GameObject* object);
    // Returns the object after delay seconds of game time, whoever holds it by then.
    static RoutineHandle AddPoolWithDelay(GameObject* object, float delay);
    static void StopAddPool(const RoutineHandle& handle);

    void CreatePoolObject(const ObjectPoolItem& item);
    void OnLevelLoaded(LevelLoadType type);

    // Forgets every pool and the pooler (the copies stay where they are).
    static void Reset();

private:
    struct PoolEntry {
        CopyPool* pool = nullptr;
        const ObjectPoolItem* item = nullptr;
    };
    // The pools whose tag is a number (as PoolTag writes it), by that number.
    static inline std::vector<PoolEntry> poolsByNumber_;

    Routine DisableWithDelay(Ref<GameObject> object, float delay);
    static GameObject* Lend(CopyPool& pool, const ObjectPoolItem& item, bool setActive,
                            const Vector3& spawnPosition, const Vector3& eulerAngles);
    static GameObject* TakeWhenExhausted(const ObjectPoolItem& item, CopyPool& pool);
};

}  // namespace sky
