#pragma once
// Input scripts: JSON lines of timed events, replayed frame by frame.
//   {"frame": 30, "pointer": "down", "x": 270, "y": 480}
//   {"frame": 90, "tap": "Canvas/StartUI/PlayButton"}
//   {"frame": 95, "invoke": "LevelLoader.NextLevel"}
//   {"frame": 99, "invoke": "GameManager.EndGame", "arg": true}
//   {"frame": 120, "invoke": "GameManager.MakeSlowMotion", "args": [2, 0.2, true]}
// Positions are window pixels, x right, y down. A tap presses over the centre of the named UI
// element on its frame and releases on the next, so that the UI sees a click; the path runs
// from a root of the world (or from below one, such as a level copy's root).
//
// A script that cannot work is refused when it is read (a DataError naming the file and line):
// malformed lines, values nested more than 128 deep, NUL bytes, coordinates that are not finite
// or do not fit a float, and invokes of operations that do not exist or cannot take the
// arguments given. Events that cannot be applied when their frame comes (a tap on a missing or
// hidden element, an invoke with no active component of its type) are reported with their
// line and counted; the command line then ends the run with its own exit code.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/types.h"

namespace sky {
class World;
struct TypeInfo;
struct OpInfo;
}  // namespace sky

namespace sky::app {

// The last frame an event may name (some 414 days at 60 frames a second).
inline constexpr long kMaxScriptFrame = 2147483647;

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Invoke, Tap };
    long frame = 0;
    Kind kind = Kind::PointerMove;
    float x = 0.0f;
    float y = 0.0f;
    std::string operation;     // Invoke: "Type.Operation"
    nlohmann::json arguments;  // Invoke: array of arguments (may be empty)
    std::string target;        // Tap: path of the UI element
    int line = 0;              // in the script it was read from; 0 for events made in code
    // Invoke: what the operation resolved to when the script was read (null for events made in
    // code, which InvokeByName resolves as it calls).
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
    nlohmann::json ToJson() const;
};

class InputScript {
public:
    // Reads and checks a whole script; bad lines are a DataError naming the file and line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    // Applies the events of the given frame, in file order. An event that cannot be applied is
    // reported ("in.jsonl:3: tap Canvas/Play: the UI element does not exist") and counted; an
    // operation that fails inside is reported like a failing hook and counted too. The run goes
    // on either way.
    void Apply(long frame, World& world);
    // Events that could not be applied so far, and the line of the first of them.
    int failedEvents() const { return failedEvents_; }
    int firstFailedLine() const { return firstFailedLine_; }
    const std::string& sourceName() const { return sourceName_; }
    long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    const std::vector<InputEvent>& events() const { return events_; }
    // Called for every event applied (the recorder listens here).
    void SetObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

private:
    void ReportFailure(const InputEvent& event, const std::string& why);

    std::string sourceName_;
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    // A tap's release, due at the first frame after its press.
    bool releaseDue_ = false;
    long releaseFrame_ = 0;
    int failedEvents_ = 0;
    int firstFailedLine_ = 0;
    std::function<void(const InputEvent&)> observer_;
};

// Writes the events of a session as an input script that replays it.
class InputRecorder {
public:
    bool Open(const std::string& path);
    void Write(const InputEvent& event);
    // Flushes and closes; false when some line could not be written (a full disk), then
    // error() says why.
    bool Close();
    const std::string& error() const { return error_; }

private:
    void Fail();

    std::FILE* file_ = nullptr;
    std::string error_;  // the first write failure
};

// Applies one event; a tap only presses (InputScript::Apply releases it a frame later). Returns
// why the event could not be applied (a tap whose element cannot be found or is not on screen,
// an invoke with no active component of its type, an operation that threw, which the guard
// has reported already), or an empty text; the caller reports it.
[[nodiscard]] std::string ApplyEvent(const InputEvent& event, World& world);

// The screen centre (pixels, y up) of the active UI element at path: the first root of the
// world whose descendant path matches it, or the first root with such a path below it.
std::optional<Vector2> FindUiElementCentre(World& world, const std::string& path,
                                           std::string& whyNot);

}  // namespace sky::app
