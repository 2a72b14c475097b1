/*
 * Turns JSON lines into timed input events, plays them into the pointer and the world, and writes
 * events back out in the same format. Parse checks each line and sorts the events by frame; Apply
 * then walks them with a cursor that only moves forward, so it expects rising frame numbers. A tap
 * spans two calls, a press and a later release. Failures during play are logged and counted
 * without stopping the run, whereas a bad line stops the script from loading.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/script_operation.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/data/data_file.h"
#include "platform/data/json_file.h"
#include "platform/data/type_registry.h"
#include "platform/input/pointer.h"
#include "platform/scene/guarded_call.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace sky::app {
namespace {

// A script line holds one event; nothing in it needs more than a few levels.
constexpr int kMaxNesting = 128;

float ReadCoordinate(const nlohmann::json& line, const char* key, const std::string& file,
                     const std::string& place) {
    const std::string quoted = std::string("\"") + key + "\"";
    if (!line.contains(key) || !line[key].is_number()) {
        throw DataError(file, place, quoted + " must be a number of pixels");
    }
    const double value = line[key].get<double>();
    // The range is tested on the double, before the cast: 1e39 is a finite double but exceeds the
    // largest float, about 3.4e38.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
        throw DataError(file, place,
                        quoted + " is out of range (" + line[key].dump() +
                            "): a coordinate is a finite number of pixels that fits a float");
    }
    return static_cast<float>(value);
}

InputEvent ReadEvent(const nlohmann::json& line, const std::string& file,
                     const std::string& place) {
    if (!line.is_object()) {
        throw DataError(file, place, "expected an object such as {\"frame\": 30, ...}");
    }
    // Unknown keys are refused, so that a misspelt one is reported and not silently ignored.
    for (const auto& item : line.items()) {
        static const char* kKeys[] = {"frame", "pointer", "x", "y", "invoke", "arg", "args", "tap"};
        // A plain reference, not a structured binding: clang 14 cannot capture those.
        const std::string& key = item.key();
        if (std::none_of(std::begin(kKeys), std::end(kKeys),
                         [&key](const char* known) { return key == known; })) {
            throw DataError(file, place, "unknown key \"" + key + "\"");
        }
    }
    InputEvent event;
    // A frame beyond a year of play is no frame a run reaches, and the frame loop counts one
    // past the last event: the cap keeps that count within range.
    if (!line.contains("frame") || !line["frame"].is_number_integer() ||
        line["frame"].get<long long>() < 0 || line["frame"].get<long long>() > kMaxScriptFrame) {
        throw DataError(
            file, place,
            "\"frame\" must be a whole number from 0 to " + std::to_string(kMaxScriptFrame));
    }
    // The check above makes this fit a long, even where long has 32 bits.
    event.frame = line["frame"].get<long>();
    // The kinds are tried in the order pointer, invoke, tap, and the first key present decides the
    // event.
    if (line.contains("pointer")) {
        const std::string kind =
            line["pointer"].is_string() ? line["pointer"].get<std::string>() : "";
        if (kind == "down") {
            event.kind = InputEvent::Kind::PointerDown;
        } else if (kind == "move") {
            event.kind = InputEvent::Kind::PointerMove;
        } else if (kind == "up") {
            event.kind = InputEvent::Kind::PointerUp;
        } else {
            throw DataError(file, place, "\"pointer\" must be \"down\", \"move\" or \"up\"");
        }
        // A release needs no position, so x and y stay 0 for it.
        if (event.kind != InputEvent::Kind::PointerUp) {
            event.x = ReadCoordinate(line, "x", file, place);
            event.y = ReadCoordinate(line, "y", file, place);
        }
        return event;
    }
    if (line.contains("invoke")) {
        if (!line["invoke"].is_string() ||
            line["invoke"].get<std::string>().find('.') == std::string::npos) {
            throw DataError(file, place, "\"invoke\" must name an operation as \"Type.Operation\"");
        }
        event.kind = InputEvent::Kind::Invoke;
        event.operation = line["invoke"].get<std::string>();
        // The arguments are an array whichever key is used: "arg": true becomes [true], and "arg":
        // [1, 2] becomes [[1, 2]], one argument that is itself a list.
        event.arguments = nlohmann::json::array();
        if (line.contains("arg") && line.contains("args")) {
            throw DataError(file, place, "give either \"arg\" or \"args\", not both");
        }
        if (line.contains("arg")) {
            event.arguments.push_back(line["arg"]);
        } else if (line.contains("args")) {
            if (!line["args"].is_array()) {
                throw DataError(file, place, "\"args\" must be a list");
            }
            event.arguments = line["args"];
        }
        // Resolving here makes a wrong name or argument fail at load time. The type and operation
        // are kept so that ApplyEvent can look for a live component before the call.
        const ScriptOperation operation =
            CheckScriptOperation(event.operation, event.arguments, file, place);
        event.type = operation.type;
        event.op = operation.op;
        return event;
    }
    if (line.contains("tap")) {
        if (!line["tap"].is_string() || line["tap"].get<std::string>().empty()) {
            throw DataError(file, place, "\"tap\" must name a UI element by its path");
        }
        // Whether the element exists can be told only when the frame comes, so just the path is
        // stored.
        event.kind = InputEvent::Kind::Tap;
        event.target = line["tap"].get<std::string>();
        return event;
    }
    throw DataError(file, place, "expected a \"pointer\", \"tap\" or \"invoke\" event");
}

}  // namespace

// Writes the form ReadEvent accepts. Arguments go out as "args" even if they were read from "arg",
// so true comes back as [true], which means the same. The source line number and the resolved
// operation are not written.
nlohmann::json InputEvent::ToJson() const {
    nlohmann::json line = {{"frame", frame}};
    switch (kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
            line["pointer"] = kind == Kind::PointerDown ? "down" : "move";
            line["x"] = x;
            line["y"] = y;
            break;
        case Kind::PointerUp:
            line["pointer"] = "up";
            break;
        case Kind::Tap:
            line["tap"] = target;
            break;
        case Kind::Invoke:
            line["invoke"] = operation;
            if (!arguments.empty()) {
                line["args"] = arguments;
            }
            break;
    }
    return line;
}

InputScript InputScript::Load(const std::string& path) {
    return Parse(ReadDataFile(path, path, kMaxInputScriptBytes), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    script.sourceName_ = sourceName;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines are counted too, so that reported numbers match the file.
        ++number;
        const std::string place = "line " + std::to_string(number);
        // The JSON reader would take a NUL for the end of the line and ignore what follows.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos) {
            throw DataError(
                sourceName, place,
                "a NUL byte at column " + std::to_string(nul + 1) + " (input scripts are text)");
        }
        // Including '\r' lets blank lines of a file with CRLF line ends be skipped as well.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // Depth is measured on the raw text, before the parser sees it. The position found counts
        // from 0, hence the added 1 for the column.
        if (const auto deep = FindNestingDeeperThan(line, kMaxNesting)) {
            throw DataError(sourceName, place,
                            "values nested more than " + std::to_string(kMaxNesting) +
                                " deep (at column " + std::to_string(*deep + 1) + ")");
        }
        std::optional<std::string> repeated;
        nlohmann::json parsed;
        try {
            parsed = ParseUniqueKeys(line, repeated);
        } catch (const nlohmann::json::exception&) {
            throw DataError(sourceName, place, "not valid JSON");
        }
        // A repeated key does not make the JSON invalid, so it is reported separately from the
        // parse error.
        if (repeated) {
            throw DataError(sourceName, place,
                            "the key at " + *repeated + " appears more than once");
        }
        InputEvent event = ReadEvent(parsed, sourceName, place);
        // ReadEvent knows the line only as text for messages; the number is stored here for
        // failures during play.
        event.line = number;
        script.events_.push_back(std::move(event));
    }
    // Events of one frame keep their file order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<Vector2> FindUiElementCentre(World& world, const std::string& path,
                                           std::string& whyNot) {
    GameObject* found = nullptr;
    bool sawInactive = false;
    // Keeps the first active match. An inactive one is only noted, so a later active match can
    // still win, and if none does the reason becomes "is not active" instead of "does not exist".
    const auto consider = [&](GameObject* candidate) {
        if (candidate == nullptr || found != nullptr) {
            return;
        }
        if (candidate->activeInHierarchy()) {
            found = candidate;
        } else {
            sawInactive = true;
        }
    };
    for (std::size_t i = 0; i < world.rootCount() && found == nullptr; ++i) {
        GameObject& root = world.root(i);
        // The path may name the root itself, start at the root, or lie wholly below it.
        // "Canvas/Play" is looked up as "Play" in a root named "Canvas" and as "Canvas/Play" in a
        // root named "Level". The "/" in the prefix test keeps the root "Canvas" from matching
        // "Canvas2/Play".
        if (path == root.name()) {
            consider(&root);
        } else if (path.rfind(root.name() + "/", 0) == 0) {
            consider(root.Find(path.substr(root.name().size() + 1)));
        }
        consider(root.Find(path));
    }
    if (found == nullptr) {
        whyNot = sawInactive ? "is not active" : "does not exist";
        return std::nullopt;
    }
    auto* rect = found->GetComponent<RectTransform>();
    if (rect == nullptr) {
        whyNot = "has no RectTransform";
        return std::nullopt;
    }
    const std::optional<UiRect> screen = rect->ScreenRect();
    if (!screen) {
        whyNot = "is not on a visible canvas";
        return std::nullopt;
    }
    return screen->center();
}

namespace {

// Presses over the tap's element, unless the pointer is held already: a finger that is down
// cannot tap, and the tap is dropped. Returns why the element cannot be tapped, or nothing.
std::string PressOnUiElement(const InputEvent& event, World& world, bool& pressed) {
    pressed = false;
    std::string whyNot;
    const std::optional<Vector2> centre = FindUiElementCentre(world, event.target, whyNot);
    if (!centre) {
        return "the UI element " + whyNot;
    }
    // Tested after the lookup, so a missing element is reported even while the pointer is held. A
    // dropped tap is no failure, and with pressed left false no release is planned that would cut
    // the held press short.
    if (Pointer::GetButton()) {
        return {};
    }
    // The centre is measured with y up and the pointer with y down: on a screen 960 high, a centre
    // at y 700 is pressed at 260.
    Pointer::Press(centre->x, static_cast<float>(Screen::height()) - centre->y);
    pressed = true;
    return {};
}

// Names the event in failure messages. Pointer events need no wording of their own, because
// ApplyEvent returns no failure for them.
std::string Describe(const InputEvent& event) {
    return event.kind == InputEvent::Kind::Tap ? "tap " + event.target
                                               : "invoke " + event.operation;
}

}  // namespace

std::string ApplyEvent(const InputEvent& event, World& world) {
    switch (event.kind) {
        case InputEvent::Kind::Tap: {
            bool pressed = false;
            return PressOnUiElement(event, world, pressed);
        }
        case InputEvent::Kind::PointerDown:
            Pointer::Press(event.x, event.y);
            break;
        case InputEvent::Kind::PointerMove:
            Pointer::Move(event.x, event.y);
            break;
        case InputEvent::Kind::PointerUp:
            Pointer::Release();
            break;
        case InputEvent::Kind::Invoke: {
            // A static operation needs no component. Events made in code have a null op, so this
            // test is skipped for them and InvokeByName does the resolving.
            if (event.op != nullptr && !event.op->isStatic &&
                FindLiveComponent(world, *event.type) == nullptr) {
                return "no active " + event.type->name;
            }
            std::vector<OpArg> args;
            for (const auto& value : event.arguments) {
                args.push_back(OpArg{value, nullptr});
            }
            const std::string callback = "invoke " + event.operation;
            // The guard reports what went wrong; the event still counts as not applied.
            if (!GuardedCall(nullptr, callback.c_str(),
                             [&] { InvokeByName(world, event.operation, args); })) {
                return "the operation failed (its error is reported above)";
            }
            break;
        }
    }
    return {};
}

void InputScript::Apply(long frame, World& world) {
    // The release comes before this frame's events, so taps on frames 90 and 91 both work: the
    // first is released at 91 before the second presses. Of two taps on the same frame, the second
    // finds the pointer held and is dropped.
    if (releaseDue_ && frame >= releaseFrame_) {
        releaseDue_ = false;
        Pointer::Release();
    }
    // Using <= also plays events whose frame was passed over. The cursor moves on before the event
    // is applied, so no event is applied twice.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& event = events_[next_++];
        std::string failure;
        if (event.kind == InputEvent::Kind::Tap) {
            bool pressed = false;
            failure = PressOnUiElement(event, world, pressed);
            // Only a press made by this tap gets a release, due on the next frame.
            if (pressed) {
                releaseDue_ = true;
                releaseFrame_ = frame + 1;
            }
        } else {
            failure = ApplyEvent(event, world);
        }
        if (!failure.empty()) {
            ReportFailure(event, failure);
        }
        // The observer is called whatever the outcome, including for failed events and dropped
        // taps.
        if (observer_) {
            observer_(event);
        }
    }
}

void InputScript::ReportFailure(const InputEvent& event, const std::string& why) {
    // The line is stored only while the count is still 0, so later failures do not replace the
    // first.
    if (failedEvents_++ == 0) {
        firstFailedLine_ = event.line;
    }
    const std::string message =
        sourceName_ + ":" + std::to_string(event.line) + ": " + Describe(event) + ": " + why;
    Log::Error(message);
    if (Trace::On()) {
        Trace::Emit("error", {{"message", message}});
    }
}

// Mode "w" empties a file that already exists, and an error left from an earlier recording is
// cleared.
bool InputRecorder::Open(const std::string& path) {
    error_.clear();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void InputRecorder::Write(const InputEvent& event) {
    // After the first failure nothing more is written, so the recording does not go on past a gap.
    if (file_ == nullptr || !error_.empty()) {
        return;
    }
    const std::string line = event.ToJson().dump() + "\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        Fail();
    }
}

void InputRecorder::Fail() {
    if (error_.empty()) {
        // stdio does not always set errno, so a general text stands in; error_ must not stay
        // empty, as that would mean success.
        error_ = errno != 0 ? std::strerror(errno) : "write error";
    }
}

bool InputRecorder::Close() {
    if (file_ != nullptr) {
        // Clears an old errno, so that a failure below is not explained by an unrelated earlier
        // one.
        errno = 0;
        // Writes are buffered, so a full disk may show only at this flush; ferror also catches a
        // failure flagged earlier on the stream.
        if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
            Fail();
        }
        // The file is closed even after a failed flush, so the handle is released either way.
        if (std::fclose(file_) != 0) {
            Fail();
        }
        file_ = nullptr;
    }
    return error_.empty();
}

}  // namespace sky::app
