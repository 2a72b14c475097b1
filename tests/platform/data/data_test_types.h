#pragma once
// Small component and record types for the data tests: one field of every kind, a gun for
// nested templates, and a probe whose operations write to a shared call log.
#include <string>
#include <vector>

#include "platform/data/inspector_event.h"
#include "platform/data/layer_mask.h"
#include "platform/data/template_ref.h"
#include "platform/scene/component.h"

namespace sky::test {

enum class Mood { Calm = 0, Angry = 1, Sad = 2 };

struct Page {
    std::string text;
    bool showMask = false;
    Ref<Transform> targetObject;
    Vector2 maskScale{0.0f};
    Mood mood = Mood::Calm;
};

struct PoolEntry {
    std::string tag;
    TemplateRef objectToPool;
    int amountToPool = 0;
};

class Probe : public Behaviour {
public:
    void Hit();
    void Say(std::string text);
    // An overload under the same name: "Say text xN".
    void Say(std::string text, int times);
    void Take(GameObject* object);
    void TakeTransform(Transform* transform);
    static void Count(int amount);
    static void Feel(Mood mood);
    // Every call of the operations above, in order: "Hit Probe", "Say hello", ...
    static std::vector<std::string>& Log();
};

class FieldZoo : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Mood mood = Mood::Calm;
    Mood rawMood = Mood::Calm;
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Vector4 v4{0.0f};
    Color color{1.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LayerMask mask;
    LayerMask rawMask;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> probe;
    TemplateRef spawn;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<std::string> names;
    std::vector<Ref<GameObject>> targets;
    std::vector<Mood> moods;
    Page page;
    std::vector<Page> pages;
    std::vector<PoolEntry> pools;
    InspectorEvent<> onClick;
    InspectorEvent<GameObject*> onDetected;
    InspectorEvent<std::string, int> onSaid;
    InspectorEvent<int, int> onCounted;
};

class Gun : public Behaviour {
public:
    float fireDelay = 1.0f;
    int ammo = 10;
    Ref<GameObject> muzzle;
};

// A component that cannot be written without its target.
class Needy : public Component {
public:
    Ref<GameObject> target;
};

// A component that cannot work without its post, which a template may leave for the file that
// includes it to fill.
class Tethered : public Component {
public:
    Ref<GameObject> post;
};

}  // namespace sky::test
