#include "app/input_script.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/errors.h"
#include "platform/data/type_registry.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace sky::app {
namespace {

float ReadCoordinate(const nlohmann::json& line, const char* key, const std::string& file,
                     const std::string& place) {
    if (!line.contains(key) || !line[key].is_number()) {
        throw DataError(file, place, std::string("\"") + key + "\" must be a number of pixels");
    }
    return line[key].get<float>();
}

InputEvent ReadEvent(const nlohmann::json& line, const std::string& file,
                     const std::string& place) {
    if (!line.is_object()) {
        throw DataError(file, place, "expected an object such as {\"frame\": 30, ...}");
    }
    for (const auto& item : line.items()) {
        // A plain reference, not a structured binding: clang 14 cannot capture those.
        const std::string& key = item.key();
        static const char* kKeys[] = {"frame", "pointer", "x", "y", "invoke", "arg", "args", "tap"};
        if (std::none_of(std::begin(kKeys), std::end(kKeys),
                         [&](const char* known) { return key == known; })) {
            throw DataError(file, place, "unknown key \"" + key + "\"");
        }
    }
    InputEvent event;
    if (!line.contains("frame") || !line["frame"].is_number_integer() ||
        line["frame"].get<long>() < 0) {
        throw DataError(file, place, "\"frame\" must be a whole number, 0 or more");
    }
    event.frame = line["frame"].get<long>();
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
        return event;
    }
    if (line.contains("tap")) {
        if (!line["tap"].is_string() || line["tap"].get<std::string>().empty()) {
            throw DataError(file, place, "\"tap\" must name a UI element by its path");
        }
        event.kind = InputEvent::Kind::Tap;
        event.target = line["tap"].get<std::string>();
        return event;
    }
    throw DataError(file, place, "expected a \"pointer\", \"tap\" or \"invoke\" event");
}

}  // namespace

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
    std::ifstream in(path);
    if (!in) {
        throw DataError(path, "", "cannot open the input script");
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const std::string place = "line " + std::to_string(number);
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded()) {
            throw DataError(sourceName, place, "not valid JSON");
        }
        script.events_.push_back(ReadEvent(parsed, sourceName, place));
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

// Presses over the tap's element; false when nothing was pressed (no such element, or the
// pointer is held already).
bool PressOnUiElement(const InputEvent& event, World& world) {
    std::string whyNot;
    const std::optional<Vector2> centre = FindUiElementCentre(world, event.target, whyNot);
    if (!centre) {
        World::ReportHookError(nullptr, ("tap " + event.target).c_str(),
                               ("the UI element " + whyNot).c_str());
        return false;
    }
    if (Pointer::GetButton()) {
        return false;
    }
    Pointer::Press(centre->x, static_cast<float>(Screen::height()) - centre->y);
    return true;
}

}  // namespace

void ApplyEvent(const InputEvent& event, World& world) {
    switch (event.kind) {
        case InputEvent::Kind::Tap:
            PressOnUiElement(event, world);
            break;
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
            std::vector<OpArg> args;
            for (const auto& value : event.arguments) {
                args.push_back(OpArg{value, nullptr});
            }
            try {
                InvokeByName(world, event.operation, args);
            } catch (const DataError&) {
                throw;
            } catch (const std::exception& error) {
                World::ReportHookError(nullptr, ("invoke " + event.operation).c_str(),
                                       error.what());
            }
            break;
        }
    }
}

void InputScript::Apply(long frame, World& world) {
    if (releaseDue_ && frame >= releaseFrame_) {
        releaseDue_ = false;
        Pointer::Release();
    }
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& event = events_[next_++];
        if (event.kind == InputEvent::Kind::Tap) {
            if (PressOnUiElement(event, world)) {
                releaseDue_ = true;
                releaseFrame_ = frame + 1;
            }
        } else {
            ApplyEvent(event, world);
        }
        if (observer_) {
            observer_(event);
        }
    }
}

bool InputRecorder::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void InputRecorder::Write(const InputEvent& event) {
    if (file_ == nullptr) {
        return;
    }
    const std::string line = event.ToJson().dump();
    std::fprintf(file_, "%s\n", line.c_str());
}

void InputRecorder::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

}  // namespace sky::app
