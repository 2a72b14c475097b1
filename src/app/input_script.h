#pragma once
// Input scripts: JSON lines of timed events, replayed frame by frame.
//   {"frame": 30, "pointer": "down", "x": 270, "y": 480}
//   {"frame": 95, "invoke": "LevelLoader.NextLevel"}
//   {"frame": 99, "invoke": "GameManager.EndGame", "arg": true}
//   {"frame": 120, "invoke": "GameManager.MakeSlowMotion", "args": [2, 0.2, true]}
// Positions are window pixels, x right, y down.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {
class World;
}

namespace sky::app {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Invoke };
    long frame = 0;
    Kind kind = Kind::PointerMove;
    float x = 0.0f;
    float y = 0.0f;
    std::string operation;       // Invoke: "Type.Operation"
    nlohmann::json arguments;    // Invoke: array of arguments (may be empty)
    nlohmann::json ToJson() const;
};

class InputScript {
public:
    // Reads and checks a whole script; bad lines are a DataError naming the file and line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    // Applies the events of the given frame, in file order. A failing invoke is reported like a
    // failing hook and the run goes on.
    void Apply(long frame, World& world);
    long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    const std::vector<InputEvent>& events() const { return events_; }
    // Called for every event applied (the recorder listens here).
    void SetObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    std::function<void(const InputEvent&)> observer_;
};

// Writes the events of a session as an input script that replays it.
class InputRecorder {
public:
    bool Open(const std::string& path);
    void Write(const InputEvent& event);
    void Close();

private:
    std::FILE* file_ = nullptr;
};

void ApplyEvent(const InputEvent& event, World& world);

}  // namespace sky::app
