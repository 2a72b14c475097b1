/*
 * Describes the test types to the TypeRegistry, so that JSON can name them, fill their fields and
 * bind events to their operations. Probe's operations do nothing but append a line to one shared
 * log, from which a test can read which overload ran, with which argument and in what order.
 * RegisterDataTestTypes ties the JSON names to members and must run before data that uses these
 * types is read.
 */
#include "data_test_types.h"

#include "platform/data/type_registry.h"
#include "platform/scene/game_object.h"

namespace sky::test {

void Probe::Hit() {
    Log().push_back("Hit " + gameObject().name());
}
void Probe::Say(std::string text) {
    Log().push_back("Say " + text);
}
// The count goes into the line, so the log tells this overload from the one above: "Say hello x2"
// against "Say hello".
void Probe::Say(std::string text, int times) {
    Log().push_back("Say " + text + " x" + std::to_string(times));
}

// A null object is a valid argument and is logged as "Take null".
void Probe::Take(GameObject* object) {
    Log().push_back("Take " + (object != nullptr ? object->name() : std::string("null")));
}
// Unlike Take, this dereferences its argument at once, so the transform must not be null.
void Probe::TakeTransform(Transform* transform) {
    Log().push_back("TakeTransform " + transform->gameObject().name());
}
void Probe::Count(int amount) {
    Log().push_back("Count " + std::to_string(amount));
}
// Logs the number and not the name, so Angry gives "Feel 1".
void Probe::Feel(Mood mood) {
    Log().push_back("Feel " + std::to_string(static_cast<int>(mood)));
}
// One log for all probes, created on first use. Entries pile up until a caller clears them through
// the returned reference.
std::vector<std::string>& Probe::Log() {
    static std::vector<std::string> log;
    return log;
}

namespace {}  // namespace

namespace {

// Names accepted in JSON, also used to write a value back. Error messages list them in this order,
// as "Calm (0), Angry (1), Sad (2)".
constexpr EnumName<Mood> kMoodNames[] = {
    {"Calm", Mood::Calm},
    {"Angry", Mood::Angry},
    {"Sad", Mood::Sad},
};

}  // namespace

void RegisterDataTestTypes(TypeRegistry& registry) {
    // A false result ends the function early, so a repeated call does not declare the types again.
    if (!registry.BeginFolder("tests/platform/data/data_test_types")) {
        return;
    }
    registry.Enum<Mood>("Mood", kMoodNames);
    registry.Declare<Page>("Page")
        .Field("text", &Page::text)
        .Field("showMask", &Page::showMask)
        .Field("targetObject", &Page::targetObject)
        .Field("maskScale", &Page::maskScale)
        .Field("mood", &Page::mood);
    registry.Declare<PoolEntry>("PoolEntry")
        .Field("tag", &PoolEntry::tag)
        .Field("objectToPool", &PoolEntry::objectToPool)
        .Field("amountToPool", &PoolEntry::amountToPool);
    // Say is overloaded, so its bare address is ambiguous and each cast picks one signature. Both
    // are registered under the same name, leaving the arguments to decide between them. Count and
    // Feel are static and need no target.
    registry.Declare<Probe, Behaviour>("Probe")
        .Op("Hit", &Probe::Hit)
        .Op("Say", static_cast<void (Probe::*)(std::string)>(&Probe::Say))
        .Op("Say", static_cast<void (Probe::*)(std::string, int)>(&Probe::Say))
        .Op("Take", &Probe::Take)
        .Op("TakeTransform", &Probe::TakeTransform)
        .StaticOp("Count", &Probe::Count)
        .StaticOp("Feel", &Probe::Feel);
    // Each field added here also needs a value in the round-trip text of field_traits_test.cpp,
    // which walks this whole list.
    registry.Declare<FieldZoo, Behaviour>("FieldZoo")
        .Field("flag", &FieldZoo::flag)
        .Field("count", &FieldZoo::count)
        .Field("speed", &FieldZoo::speed)
        .Field("label", &FieldZoo::label)
        .Field("mood", &FieldZoo::mood)
        .Field("rawMood", &FieldZoo::rawMood)
        .Field("v2", &FieldZoo::v2)
        .Field("v3", &FieldZoo::v3)
        .Field("v4", &FieldZoo::v4)
        .Field("color", &FieldZoo::color)
        .Field("rotation", &FieldZoo::rotation)
        .Field("mask", &FieldZoo::mask)
        .Field("rawMask", &FieldZoo::rawMask)
        .Field("target", &FieldZoo::target)
        .Field("anchor", &FieldZoo::anchor)
        .Field("probe", &FieldZoo::probe)
        .Field("spawn", &FieldZoo::spawn)
        .Field("numbers", &FieldZoo::numbers)
        .Field("switches", &FieldZoo::switches)
        .Field("names", &FieldZoo::names)
        .Field("targets", &FieldZoo::targets)
        .Field("moods", &FieldZoo::moods)
        .Field("page", &FieldZoo::page)
        .Field("pages", &FieldZoo::pages)
        .Field("pools", &FieldZoo::pools)
        .Field("onClick", &FieldZoo::onClick)
        .Field("onDetected", &FieldZoo::onDetected)
        .Field("onSaid", &FieldZoo::onSaid)
        .Field("onCounted", &FieldZoo::onCounted);
    registry.Declare<Gun, Behaviour>("Gun")
        .Field("fireDelay", &Gun::fireDelay)
        .Field("ammo", &Gun::ammo)
        .Field("muzzle", &Gun::muzzle);
    // Needy must be given its target where it is written. Tethered lacks Required, so a template
    // may leave out the post and the including file can supply it.
    registry.Declare<Needy>("Needy").Field("target", &Needy::target).Required().NonNull();
    registry.Declare<Tethered>("Tethered").Field("post", &Tethered::post).NonNull();
}

namespace {}  // namespace
}  // namespace sky::test
