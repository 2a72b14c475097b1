/*
 * Turns a JSON document into an AnimatorController, checking each section as it is read and
 * replacing names by list indexes. LoadAnimatorController serves a path from its cache or else
 * resolves, reads and parses the file; ParseAnimatorController does the parsing alone, through a
 * ControllerReader. The reader fills one controller section by section, and later sections look
 * names up in what earlier ones stored. A bad value ends the whole read with an exception, so
 * callers get a complete controller or none.
 */
#include "platform/anim/controller_loader.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>

#include "platform/core/errors.h"
#include "platform/data/assets.h"
#include "platform/data/json_file.h"

namespace sky {
namespace {

using nlohmann::json;

// Works on a copy, so the caller can go on using its own pointer for sibling keys.
std::string Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    AppendJsonPointerToken(out, key);
    return out;
}

// Digits need no JSON pointer escaping, so plain joining is enough: Child("/clips", 2) gives
// "/clips/2".
std::string Child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Walks one document, failing with the file and the JSON pointer of the offending value.
class ControllerReader {
public:
    explicit ControllerReader(const std::string& file) : file_(file) {}

    std::unique_ptr<AnimatorController> Read(const json& document) {
        auto controller = std::make_unique<AnimatorController>();
        // A borrowed pointer through which the section readers fill the object; the local
        // unique_ptr owns it, so a throw from any section frees the half-built controller.
        out_ = controller.get();
        out_->file = file_;
        ExpectObject(document, "",
                     {"parameters", "clips", "states", "defaultState", "transitions"});
        // The order matters: ReadStates looks up clips, ReadDefaultState and ReadTransitions look
        // up states, and the conditions of transitions look up parameters. A section moved ahead
        // of its source would reject valid names.
        ReadParameters(document);
        ReadClips(document);
        ReadStates(document);
        ReadDefaultState(document);
        ReadTransitions(document);
        return controller;
    }

private:
    // Being noreturn lets Kind and Property end in a call to it without a return value, and lets
    // the checks elsewhere go on without an else branch.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
        throw DataError(file_, pointer, message);
    }

    // Called on each object before its members are read, so Optional and Required can rely on
    // being given an object.
    void ExpectObject(const json& value, const std::string& pointer,
                      std::initializer_list<std::string_view> allowed) const {
        if (!value.is_object()) {
            Fail(pointer, "expected an object");
        }
        for (const auto& [key, item] : value.items()) {
            // The empty test has to come first, because front() on an empty string is undefined.
            // An empty key is thereby skipped like a note.
            if (key.empty() || key.front() == '_') {
                continue;
            }
            bool known = false;
            for (std::string_view name : allowed) {
                known = known || key == name;
            }
            if (!known) {
                Fail(Child(pointer, key), "unknown key");
            }
        }
    }

    // Null means that the key is absent. A key present with a JSON null is still found, so
    // "speed": null fails as "expected a number" instead of taking the fallback. The result points
    // into the document and is valid only while that lives unchanged.
    const json* Optional(const json& object, const char* key) const {
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    const json& Required(const json& object, const std::string& pointer, const char* key) const {
        const json* value = Optional(object, key);
        if (value == nullptr) {
            Fail(Child(pointer, key), "missing");
        }
        return *value;
    }

    const json& Array(const json& object, const std::string& pointer, const char* key,
                      bool required) const {
        // Static because a reference to it is returned; a local array would be gone by the time
        // the caller loops over it. A missing optional list thus behaves like an empty one.
        static const json kEmpty = json::array();
        const json* value = required ? &Required(object, pointer, key) : Optional(object, key);
        if (value == nullptr) {
            return kEmpty;
        }
        if (!value->is_array()) {
            Fail(Child(pointer, key), "expected a list");
        }
        return *value;
    }

    std::string String(const json& object, const std::string& pointer, const char* key) const {
        const json& value = Required(object, pointer, key);
        if (!value.is_string()) {
            Fail(Child(pointer, key), "expected a string");
        }
        return value.get<std::string>();
    }

    std::string Name(const json& object, const std::string& pointer) const {
        std::string name = String(object, pointer, "name");
        if (name.empty()) {
            Fail(Child(pointer, "name"), "must not be empty");
        }
        return name;
    }

    // Accepts whole numbers as well as fractions, so both 25 and 0.8 are fine, and narrows the
    // result to float.
    float Number(const json& value, const std::string& pointer) const {
        if (!value.is_number()) {
            Fail(pointer, "expected a number");
        }
        return value.get<float>();
    }

    // The fallback is returned as it is, without a test against the minimum, so the caller must
    // pass one that suits the field.
    float Number(const json& object, const std::string& pointer, const char* key, float fallback,
                 float minimum) const {
        const json* value = Optional(object, key);
        if (value == nullptr) {
            return fallback;
        }
        const float number = Number(*value, Child(pointer, key));
        // Written as a negation so that a NaN, for which the comparison is false, is refused too.
        if (!(number >= minimum)) {
            Fail(Child(pointer, key), "must be at least " + std::to_string(minimum));
        }
        return number;
    }

    bool Bool(const json& object, const std::string& pointer, const char* key,
              bool fallback) const {
        const json* value = Optional(object, key);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_boolean()) {
            Fail(Child(pointer, key), "expected true or false");
        }
        return value->get<bool>();
    }

    // Goes by how the number is stored in the document, not by its value: 3 is accepted, while 3.0
    // is parsed as a floating-point number and refused.
    int Integer(const json& value, const std::string& pointer) const {
        if (!value.is_number_integer()) {
            Fail(pointer, "expected a whole number");
        }
        return value.get<int>();
    }

    Vector3 Triple(const json& value, const std::string& pointer) const {
        // The size is checked before the elements are indexed, since reading past the end of a
        // constant JSON array is undefined.
        if (!value.is_array() || value.size() != 3) {
            Fail(pointer, "expected a list of three numbers");
        }
        return {Number(value[0], Child(pointer, 0)), Number(value[1], Child(pointer, 1)),
                Number(value[2], Child(pointer, 2))};
    }

    // A parameter's position in this list is the index that conditions store later, so entries are
    // appended in file order.
    void ReadParameters(const json& document) {
        const json& list = Array(document, "", "parameters", false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string pointer = Child("/parameters", i);
            const json& item = list[i];
            ExpectObject(item, pointer, {"name", "kind", "default"});
            AnimatorParameter parameter;
            parameter.name = Name(item, pointer);
            // Looks only at the parameters stored so far, so of two equal names the second one is
            // reported.
            if (out_->FindParameter(parameter.name) != AnimatorController::kNotFound) {
                Fail(Child(pointer, "name"),
                     "a parameter \"" + parameter.name + "\" exists already");
            }
            // The kind has to be known before the default, because it decides which JSON type the
            // default may have. Without a "default" key the parameter keeps the initial value of
            // its type.
            parameter.kind = Kind(item, pointer);
            if (const json* value = Optional(item, "default")) {
                parameter.defaultValue = Default(parameter.kind, *value, Child(pointer, "default"));
            }
            out_->parameters.push_back(std::move(parameter));
        }
    }

    ParameterKind Kind(const json& item, const std::string& pointer) const {
        const std::string kind = String(item, pointer, "kind");
        if (kind == "bool") {
            return ParameterKind::Bool;
        }
        if (kind == "trigger") {
            return ParameterKind::Trigger;
        }
        if (kind == "float") {
            return ParameterKind::Float;
        }
        if (kind == "int") {
            return ParameterKind::Int;
        }
        Fail(Child(pointer, "kind"), "expected bool, trigger, float or int");
    }

    // Fills only the member that belongs to the kind and leaves the others at their initial
    // values; bool and trigger share the flag. For an int, a default of 3 sets integer to 3, while
    // 2.5 is refused.
    ParameterValue Default(ParameterKind kind, const json& value,
                           const std::string& pointer) const {
        ParameterValue out;
        switch (kind) {
            case ParameterKind::Bool:
            case ParameterKind::Trigger:
                if (!value.is_boolean()) {
                    Fail(pointer, "expected true or false");
                }
                out.flag = value.get<bool>();
                break;
            case ParameterKind::Float:
                out.number = Number(value, pointer);
                break;
            case ParameterKind::Int:
                out.integer = Integer(value, pointer);
                break;
        }
        return out;
    }

    void ReadClips(const json& document) {
        const json& list = Array(document, "", "clips", false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string pointer = Child("/clips", i);
            const json& item = list[i];
            ExpectObject(item, pointer, {"name", "loop", "length", "curves"});
            AnimationClip clip;
            clip.name = Name(item, pointer);
            if (out_->FindClip(clip.name) != AnimatorController::kNotFound) {
                Fail(Child(pointer, "name"), "a clip \"" + clip.name + "\" exists already");
            }
            clip.loop = Bool(item, pointer, "loop", false);
            const json& curves = Array(item, pointer, "curves", false);
            for (std::size_t c = 0; c < curves.size(); ++c) {
                clip.curves.push_back(
                    ReadCurve(curves[c], Child(Child(pointer, "curves"), c), clip));
                // back() is valid on the keys because ReadCurve refuses an empty list, and since
                // key times strictly increase, the last key is also the latest.
                clip.length = std::max(clip.length, clip.curves.back().keys.back().time);
            }
            // The length gathered from the curves serves as the fallback, so an explicit one wins
            // even if it is shorter. Curves ending at 0.5 and 0.8 raise the length to at least
            // 0.8, but "length": 0.6 makes it exactly 0.6.
            clip.length = Number(item, pointer, "length", clip.length, 0.0f);
            out_->clips.push_back(std::move(clip));
        }
    }

    // Takes the clip while it is still being built: its curves are the ones read before this one,
    // which is what the duplicate test below needs.
    AnimationCurve ReadCurve(const json& item, const std::string& pointer,
                             const AnimationClip& clip) {
        ExpectObject(item, pointer, {"path", "property", "keys"});
        AnimatedChannel channel{String(item, pointer, "path"), Property(item, pointer)};
        AnimationCurve curve;
        curve.channel = ChannelIndex(channel);
        // Comparing indexes is enough, because ChannelIndex gives the same path and property the
        // same number.
        for (const AnimationCurve& other : clip.curves) {
            if (other.channel == curve.channel) {
                Fail(pointer, "the clip keys this path and property twice");
            }
        }
        const json& keys = Array(item, pointer, "keys", true);
        if (keys.empty()) {
            Fail(Child(pointer, "keys"), "needs at least one key");
        }
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string at = Child(Child(pointer, "keys"), k);
            ExpectObject(keys[k], at, {"time", "value"});
            Keyframe key;
            key.time = Number(Required(keys[k], at, "time"), Child(at, "time"));
            // The first key only has to be 0 or more; each later one is compared with the key
            // stored before it. Times 0, 0.4, 0.4 in the first curve of the first clip fail at
            // "/clips/0/curves/0/keys/2/time". The comparison is made on floats, so times that
            // differ only beyond float precision count as equal.
            if (key.time < 0.0f || (!curve.keys.empty() && key.time <= curve.keys.back().time)) {
                Fail(Child(at, "time"), "key times must be 0 or more and strictly increasing");
            }
            key.value = Triple(Required(keys[k], at, "value"), Child(at, "value"));
            curve.keys.push_back(key);
        }
        return curve;
    }

    AnimatedProperty Property(const json& item, const std::string& pointer) const {
        const std::string property = String(item, pointer, "property");
        if (property == "localPosition") {
            return AnimatedProperty::LocalPosition;
        }
        if (property == "localRotation") {
            return AnimatedProperty::LocalRotation;
        }
        if (property == "localScale") {
            return AnimatedProperty::LocalScale;
        }
        Fail(Child(pointer, "property"), "expected localPosition, localRotation or localScale");
    }

    // Channels are shared by all clips of the controller: if two clips key the rotation of
    // "Body/LegL", both curves carry the same index. The list only grows during reading, so
    // indexes handed out earlier stay right.
    std::uint32_t ChannelIndex(const AnimatedChannel& channel) {
        for (std::size_t i = 0; i < out_->channels.size(); ++i) {
            const AnimatedChannel& known = out_->channels[i];
            if (known.path == channel.path && known.property == channel.property) {
                return static_cast<std::uint32_t>(i);
            }
        }
        out_->channels.push_back(channel);
        return static_cast<std::uint32_t>(out_->channels.size() - 1);
    }

    void ReadStates(const json& document) {
        const json& list = Array(document, "", "states", true);
        if (list.empty()) {
            Fail("/states", "needs at least one state");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string pointer = Child("/states", i);
            const json& item = list[i];
            ExpectObject(item, pointer, {"name", "clip", "speed", "hooks"});
            AnimatorState state;
            state.name = Name(item, pointer);
            // The name is reserved because StateNamed turns it into kAnyState for "from", so a
            // state called that could not be named as a source.
            if (state.name == "Any") {
                Fail(Child(pointer, "name"), "\"Any\" stands for every state and cannot be a name");
            }
            if (out_->FindState(state.name) != AnimatorController::kNotFound) {
                Fail(Child(pointer, "name"), "a state \"" + state.name + "\" exists already");
            }
            // The clip is optional; a state without one keeps the initial value of its clip
            // member. A name that is given must match a clip, so a misspelt one does not pass for
            // a state without a clip.
            if (Optional(item, "clip") != nullptr) {
                state.clip = out_->FindClip(String(item, pointer, "clip"));
                if (state.clip == AnimatorController::kNotFound) {
                    Fail(Child(pointer, "clip"), "no clip of that name");
                }
            }
            // lowest() is the most negative finite float, so zero and negative speeds pass. min()
            // would be wrong here: it is the smallest positive normal float and would refuse both.
            state.speed =
                Number(item, pointer, "speed", 1.0f, std::numeric_limits<float>::lowest());
            const json& hooks = Array(item, pointer, "hooks", false);
            for (std::size_t h = 0; h < hooks.size(); ++h) {
                // Only the form is checked here. Whether a component type of that name exists is
                // not looked up while reading.
                if (!hooks[h].is_string() || hooks[h].get<std::string>().empty()) {
                    Fail(Child(Child(pointer, "hooks"), h), "expected a component type name");
                }
                state.hooks.push_back(hooks[h].get<std::string>());
            }
            out_->states.push_back(std::move(state));
        }
    }

    // Only "from" is read with anyAllowed set. Elsewhere "Any" goes through the ordinary lookup
    // and fails as an unknown state, because ReadStates lets no state have that name.
    int StateNamed(const json& object, const std::string& pointer, const char* key,
                   bool anyAllowed) const {
        const std::string name = String(object, pointer, key);
        if (anyAllowed && name == "Any") {
            return kAnyState;
        }
        const int state = out_->FindState(name);
        if (state == AnimatorController::kNotFound) {
            Fail(Child(pointer, key), "no state named \"" + name + "\"");
        }
        return state;
    }

    void ReadDefaultState(const json& document) {
        // Without this key the controller keeps the initial value of its defaultState member.
        if (Optional(document, "defaultState") != nullptr) {
            out_->defaultState = StateNamed(document, "", "defaultState", false);
        }
    }

    void ReadTransitions(const json& document) {
        const json& list = Array(document, "", "transitions", false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string pointer = Child("/transitions", i);
            const json& item = list[i];
            ExpectObject(item, pointer,
                         {"from", "to", "conditions", "duration", "hasExitTime", "exitTime",
                          "canTransitionToSelf"});
            AnimatorTransition transition;
            transition.from = StateNamed(item, pointer, "from", true);
            transition.to = StateNamed(item, pointer, "to", false);
            transition.duration = Number(item, pointer, "duration", 0.0f, 0.0f);
            transition.hasExitTime = Bool(item, pointer, "hasExitTime", false);
            // Read and checked even when hasExitTime is false, so a negative exitTime is an error
            // either way.
            transition.exitTime = Number(item, pointer, "exitTime", 1.0f, 0.0f);
            transition.canTransitionToSelf = Bool(item, pointer, "canTransitionToSelf", false);
            const json& conditions = Array(item, pointer, "conditions", false);
            for (std::size_t c = 0; c < conditions.size(); ++c) {
                transition.conditions.push_back(
                    ReadCondition(conditions[c], Child(Child(pointer, "conditions"), c)));
            }
            // Taken before the push below, so it equals the position the transition is about to
            // get. Indexes stay valid while the list grows, where pointers to its elements could
            // dangle.
            const auto index = static_cast<std::uint32_t>(out_->transitions.size());
            // kAnyState is a marker and not a position in the state list, so it has to be sorted
            // out before the cast below. With the transitions Idle to Walk, Any to Hit and Idle to
            // Hit, Idle gets 0 and 2 and the any-state list gets 1, each list in file order.
            if (transition.from == kAnyState) {
                out_->anyStateTransitions.push_back(index);
            } else {
                out_->states[static_cast<std::size_t>(transition.from)].transitions.push_back(
                    index);
            }
            out_->transitions.push_back(std::move(transition));
        }
    }

    AnimatorCondition ReadCondition(const json& item, const std::string& pointer) const {
        ExpectObject(item, pointer, {"param", "equals", "notEquals", "greater", "less"});
        const std::string name = String(item, pointer, "param");
        const int parameter = out_->FindParameter(name);
        if (parameter == AnimatorController::kNotFound) {
            Fail(Child(pointer, "param"), "no parameter named \"" + name + "\"");
        }
        AnimatorCondition condition;
        condition.parameter = static_cast<std::uint32_t>(parameter);
        // Stays null when the condition names only its parameter, which is the form a trigger
        // requires; Compare decides whether the kind allows that.
        const char* comparison = nullptr;
        for (const char* key : {"equals", "notEquals", "greater", "less"}) {
            if (Optional(item, key) != nullptr) {
                // A second comparison is reported in the order of this loop, not of the file: with
                // both "less" and "greater" present, the error points at "less".
                if (comparison != nullptr) {
                    Fail(Child(pointer, key), "a condition makes one comparison");
                }
                comparison = key;
            }
        }
        const ParameterKind kind = out_->parameters[static_cast<std::size_t>(parameter)].kind;
        Compare(kind, comparison, item, pointer, condition);
        return condition;
    }

    // Checks that the comparison suits the parameter's kind and translates it into a mode and, for
    // numbers, a threshold. For an int parameter, "less": 1 becomes mode Less with threshold 1.0.
    void Compare(ParameterKind kind, const char* comparison, const json& item,
                 const std::string& pointer, AnimatorCondition& condition) const {
        // A std::string must not be built from a null pointer, so a missing comparison becomes an
        // empty key, and errors then point at the condition itself.
        const std::string key = comparison == nullptr ? "" : comparison;
        const std::string at = comparison == nullptr ? pointer : Child(pointer, key);
        switch (kind) {
            case ParameterKind::Trigger:
                if (comparison != nullptr) {
                    Fail(at, "a trigger condition takes no comparison");
                }
                condition.mode = ConditionMode::If;
                return;
            case ParameterKind::Bool:
                // The key test has to come first: it stops the evaluation before item[key], which
                // is undefined on a constant object that lacks the key.
                if (key != "equals" || !item[key].is_boolean()) {
                    Fail(at, "a bool condition takes \"equals\": true or false");
                }
                // The wanted value goes into the mode, so no threshold is set: "equals": false
                // becomes IfNot.
                condition.mode = item[key].get<bool>() ? ConditionMode::If : ConditionMode::IfNot;
                return;
            case ParameterKind::Float:
                if (key != "greater" && key != "less") {
                    Fail(at, "a float condition takes \"greater\" or \"less\"");
                }
                condition.threshold = Number(item[key], at);
                break;
            case ParameterKind::Int:
                if (comparison == nullptr) {
                    Fail(at,
                         "an int condition takes \"greater\", \"less\", \"equals\" or "
                         "\"notEquals\"");
                }
                // Ints share the float threshold with float parameters; whole numbers up to
                // 16,777,216 in size are held exactly.
                condition.threshold = static_cast<float>(Integer(item[key], at));
                break;
        }
        // Only float and int conditions get this far, and their key has been checked above, so
        // exactly one of these four tests matches.
        if (key == "greater") {
            condition.mode = ConditionMode::Greater;
        }
        if (key == "less") {
            condition.mode = ConditionMode::Less;
        }
        if (key == "equals") {
            condition.mode = ConditionMode::Equals;
        }
        if (key == "notEquals") {
            condition.mode = ConditionMode::NotEqual;
        }
    }

    // Refers to the caller's string, which must therefore outlive the reader.
    // ParseAnimatorController keeps to this by using a temporary reader within a single call.
    const std::string& file_;
    AnimatorController* out_ = nullptr;
};

}  // namespace

std::unique_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& document,
                                                            const std::string& file) {
    return ControllerReader(file).Read(document);
}

const AnimatorController& LoadAnimatorController(const std::string& assetPath) {
    // Keyed by the path as the caller spells it. Each controller sits in its own allocation, so
    // references returned earlier stay valid as entries are added; nothing here removes an entry.
    static std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> cache;
    if (auto found = cache.find(assetPath); found != cache.end()) {
        return *found->second;
    }
    // Inside the assets root only, read and checked like every other data file.
    const std::filesystem::path file = Assets::Get().ResolveAssetPath(assetPath);
    const json document = ReadJsonFile(file, assetPath);
    // A failure here or in the reading above throws before the cache is touched, so the next call
    // for the same path tries the file again.
    auto controller = ParseAnimatorController(document, assetPath);
    // Taken before the move, which leaves the local pointer null while the controller itself stays
    // where it is.
    const AnimatorController& kept = *controller;
    cache.emplace(assetPath, std::move(controller));
    return kept;
}

}  // namespace sky
