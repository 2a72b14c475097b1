/*
 * Builds keyed pools of inactive copies and lends them out. Start turns each authored definition
 * into a pool, and CreatePoolObject also enters pools with a small numeric tag in a table indexed
 * by that number. The public requests end in Lend, which asks the pool for a free copy, falls back
 * on the definition's expand rule, then activates and places the object. Returning is mere
 * deactivation: at once, after a delay, or for whole pools on a level load. The table points into
 * the static maps, so they have to be cleared together.
 */
#include "services/object_pooler.h"

#include <charconv>
#include <cstdint>

#include "flow/level_loader.h"
#include "platform/core/errors.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Shared by the filling of pools and by Expand; the caller decides whether a pool keeps the copy.
GameObject* CopyOf(const ObjectPoolItem& item) {
    World* world = World::Current();
    if (world == nullptr) {
        throw EngineError("a pool copy needs a running world");
    }
    GameObject* copy = world->Instantiate(*item.objectToPool);
    copy->SetName(item.tag);
    return copy;
}

// The number a tag names when PoolTag would write it so; -1 for any other tag.
std::int64_t TagNumber(const std::string& tag) {
    // Numbers beyond this get no table entry and are found by their text.
    constexpr std::int32_t kTableLimit = 4096;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), value);
    // The round trip through PoolTag admits one spelling per number: "12" gives 12, while "012"
    // also parses as 12 but is refused, as are "12a", "-1" and "4096".
    if (error != std::errc() || end != tag.data() + tag.size() || value < 0 ||
        value >= kTableLimit || PoolTag(static_cast<ObjectPoolEnum>(value)) != tag) {
        return -1;
    }
    return value;
}

}  // namespace

void ObjectPooler::Start() {
    Instance = this;
    poolList.clear();
    poolObjectsProperties.clear();
    poolsByNumber_.clear();
    for (const ObjectPoolItem& item : poolObjects) {
        CreatePoolObject(item);
    }
    // The table points at the stored copies of the definitions, so emptying the authored list
    // leaves it valid.
    poolObjects.clear();
    LevelLoader::AddOnLevelLoadedListener(
        Callback<LevelLoadType>::Of<&ObjectPooler::OnLevelLoaded>(this));
}

void ObjectPooler::CreatePoolObject(const ObjectPoolItem& item) {
    // Checked before anything is stored, so the first pool under the tag stays as it was.
    if (poolList.contains(item.tag)) {
        throw DuplicateKeyError(item.tag);
    }
    // std::map does not move its elements, so the two addresses put in the table hold until the
    // maps are cleared.
    CopyPool& pool = poolList[item.tag];
    const ObjectPoolItem& kept = poolObjectsProperties[item.tag] = item;
    if (const std::int64_t number = TagNumber(item.tag); number >= 0) {
        const auto index = static_cast<std::size_t>(number);
        // Tag "12" grows an empty table to 13 entries; the gaps keep null pools, which a request
        // by number has to check for.
        if (poolsByNumber_.size() <= index) {
            poolsByNumber_.resize(index + 1);
        }
        poolsByNumber_[index] = {&pool, &kept};
    }
    for (int i = 0; i < item.amountToPool; ++i) {
        GameObject* copy = CopyOf(item);
        pool.Keep(*copy);
        copy->DontDestroyOnLoad();
        copy->SetActive(false);
    }
}

GameObject* ObjectPooler::TakeWhenExhausted(const ObjectPoolItem& item, CopyPool& pool) {
    switch (item.expandType) {
        case ExpandType::UseLast:
            // A pool built empty has no front copy; one whose copies were all destroyed with
            // their level hands out nothing.
            if (pool.empty() && item.amountToPool <= 0) {
                throw IndexOutOfRangeError("pool " + item.tag + " has no copies");
            }
            // With A, B and C all lent, this hands out A and leaves B, C, A, so repeated requests
            // take the copies in turn.
            return pool.RotateFront();
        case ExpandType::Expand:
            // This copy is in no pool, so returning it only switches it off and no later request
            // finds it.
            return CopyOf(item);
        case ExpandType::None:
        default:
            return nullptr;
    }
}

GameObject* ObjectPooler::GetPoolObject(const std::string& tag, bool setActive,
                                        const Vector3& spawnPosition, const Vector3& eulerAngles) {
    auto found = poolList.find(tag);
    if (found == poolList.end()) {
        throw MissingKeyError(tag);
    }
    return Lend(found->second, poolObjectsProperties.at(tag), setActive, spawnPosition,
                eulerAngles);
}

GameObject* ObjectPooler::Lend(CopyPool& pool, const ObjectPoolItem& item, bool setActive,
                               const Vector3& spawnPosition, const Vector3& eulerAngles) {
    // A copy lent with setActive false still counts as free, so the next request may get the same
    // one.
    GameObject* object = pool.FindFree();
    if (object == nullptr) {
        object = TakeWhenExhausted(item, pool);
    }
    if (object == nullptr) {
        return nullptr;
    }
    // Activation first: whatever the object does on becoming active happens at its old place.
    object->SetActive(setActive);
    object->transform().SetPosition(spawnPosition);
    object->transform().SetEulerAngles(eulerAngles);
    return object;
}

GameObject* ObjectPooler::GetPoolObject(ObjectPoolEnum tagEnum, bool setActive,
                                        const Vector3& spawnPosition, const Vector3& eulerAngles) {
    const auto number = static_cast<std::int32_t>(tagEnum);
    if (number >= 0 && static_cast<std::size_t>(number) < poolsByNumber_.size()) {
        const PoolEntry& entry = poolsByNumber_[static_cast<std::size_t>(number)];
        if (entry.pool != nullptr) {
            return Lend(*entry.pool, *entry.item, setActive, spawnPosition, eulerAngles);
        }
    }
    // Negative numbers, gaps and numbers past the table end up here; a tag without a pool then
    // throws MissingKeyError.
    return GetPoolObject(PoolTag(tagEnum), setActive, spawnPosition, eulerAngles);
}

GameObject* ObjectPooler::GetPoolObject(ObjectPoolEnum tagEnum, bool setActive,
                                        const Vector3& spawnPosition, const Vector3& eulerAngles,
                                        Transform* attachTransform) {
    GameObject* object = GetPoolObject(tagEnum, setActive, spawnPosition, eulerAngles);
    if (object != nullptr) {
        object->transform().SetParent(attachTransform, true);
    }
    return object;
}

GameObject* ObjectPooler::GetPoolObject(ObjectPoolEnum tagEnum, bool setActive,
                                        Transform* attachTransform) {
    return GetPoolObject(tagEnum, setActive, Vector3(0.0f), Vector3(0.0f), attachTransform);
}

void ObjectPooler::AddPool(GameObject* object) {
    if (object != nullptr) {
        object->SetActive(false);
    }
}

RoutineHandle ObjectPooler::AddPoolWithDelay(GameObject* object, float delay) {
    // The routine is hosted by the pooler in Instance, so one must have started before.
    ObjectPooler& host = *Instance;
    return host.StartRoutine(host.DisableWithDelay(Ref<GameObject>(object), delay));
}

void ObjectPooler::StopAddPool(const RoutineHandle& handle) {
    if (handle && Instance) {
        Instance->StopRoutine(handle);
    }
}

Routine ObjectPooler::DisableWithDelay(Ref<GameObject> object, float delay) {
    co_await WaitForSeconds(delay);
    // The reference is read after the wait, so an object destroyed in the meantime is skipped.
    if (GameObject* live = object.Get()) {
        live->SetActive(false);
    }
}

// The load type makes no difference here. Copies made by Expand belong to no pool and are not
// touched.
void ObjectPooler::OnLevelLoaded(LevelLoadType) {
    for (auto& [tag, pool] : poolList) {
        pool.ReturnAll();
    }
}

void ObjectPooler::Reset() {
    Instance.Reset();
    poolsByNumber_.clear();
    poolList.clear();
    poolObjectsProperties.clear();
}

}  // namespace sky
