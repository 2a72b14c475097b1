#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace sky::app {
namespace {

struct OptionSpec {
    const char* name;
    const char* value;  // null for a flag
    const char* help;
};

const OptionSpec kSpecs[] = {
    {"--headless", nullptr, "no window, no GPU; a fixed frame time and a virtual real-time clock"},
    {"--frames", "N", "stop after N frames"},
    {"--seconds", "S", "stop after S seconds of real time"},
    {"--screenshot", "FILE", "render frame --at-frame offscreen, save it as a PNG and stop"},
    {"--at-frame", "N", "the frame (from 0) that --screenshot saves"},
    {"--fixed-dt", "S", "fixed frame time in seconds (default 1/60 in headless runs)"},
    {"--seed", "N", "seed of the shared random generator"},
    {"--data-dir", "DIR", "where the settings store lives"},
    {"--input", "FILE", "replay an input script (JSON lines of pointer and invoke events)"},
    {"--record", "FILE", "record this session's input as an input script"},
    {"--trace", "FILE", "write game events as JSON lines ('-' for standard output)"},
    {"--checksum-every", "N", "add a checksum of the world state to the trace every N frames"},
    {"--scene", "NAME", "open assets/scenes/NAME.json instead of the boot scenes"},
    {"--levels", "DIR", "play the level files of DIR (*.json, in name order)"},
    {"--skip-logo", nullptr, "start in the game scene"},
    {"--reset-progress", nullptr, "clear the settings store first"},
    {"--help", nullptr, "show this help"},
    {"--version", nullptr, "show the version"},
};

bool ParseWhole(const std::string& text, long& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Applies one option with its value; returns an error text or empty.
std::string Apply(Options& options, const std::string& name, const std::string& value) {
    long whole = 0;
    double number = 0.0;
    if (name == "--headless") {
        options.headless = true;
    } else if (name == "--frames") {
        if (!ParseWhole(value, whole) || whole < 0) {
            return "--frames needs a whole number of frames, 0 or more (got '" + value + "')";
        }
        options.frames = whole;
    } else if (name == "--seconds") {
        if (!ParseNumber(value, number) || number < 0.0) {
            return "--seconds needs a number of seconds, 0 or more (got '" + value + "')";
        }
        options.seconds = number;
    } else if (name == "--screenshot") {
        if (value.empty()) {
            return "--screenshot needs a file name for the PNG";
        }
        options.screenshotFile = value;
    } else if (name == "--at-frame") {
        if (!ParseWhole(value, whole) || whole < 0) {
            return "--at-frame needs a whole frame number, 0 or more (got '" + value + "')";
        }
        options.screenshotFrame = whole;
    } else if (name == "--fixed-dt") {
        if (!ParseNumber(value, number) || number <= 0.0 || number > 1.0) {
            return "--fixed-dt needs a frame time above 0 and at most 1 second (got '" + value +
                   "')";
        }
        options.fixedDt = static_cast<float>(number);
    } else if (name == "--seed") {
        if (!ParseWhole(value, whole) || whole < 0 ||
            whole > static_cast<long>(std::numeric_limits<std::uint32_t>::max())) {
            return "--seed needs a whole number from 0 to 4294967295 (got '" + value + "')";
        }
        options.seed = static_cast<std::uint32_t>(whole);
    } else if (name == "--data-dir") {
        options.dataDir = value;
    } else if (name == "--input") {
        options.inputFile = value;
    } else if (name == "--record") {
        options.recordFile = value;
    } else if (name == "--trace") {
        options.traceFile = value;
    } else if (name == "--checksum-every") {
        if (!ParseWhole(value, whole) || whole < 1) {
            return "--checksum-every needs a whole number of frames, 1 or more (got '" + value +
                   "')";
        }
        options.checksumEvery = whole;
    } else if (name == "--scene") {
        // A scene is a name, not a path: it must not reach outside assets/scenes.
        if (value.empty() || value.find_first_of("/\\") != std::string::npos || value[0] == '.') {
            return "--scene needs a scene name such as 'pawns' (got '" + value + "')";
        }
        options.scene = value;
    } else if (name == "--levels") {
        options.levelsDir = value;
    } else if (name == "--skip-logo") {
        options.skipLogo = true;
    } else if (name == "--reset-progress") {
        options.resetProgress = true;
    } else if (name == "--help") {
        options.help = true;
    } else if (name == "--version") {
        options.version = true;
    }
    return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasInlineValue = false;
        const std::size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& candidate : kSpecs) {
            if (name == candidate.name) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            parsed.error = "unknown option '" + arguments[i] + "'";
            return parsed;
        }
        if (spec->value != nullptr && !hasInlineValue) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value (" + spec->value + ")";
                return parsed;
            }
            value = arguments[++i];
        } else if (spec->value == nullptr && hasInlineValue) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        parsed.error = Apply(parsed.options, name, value);
        if (!parsed.error.empty()) {
            return parsed;
        }
    }
    const Options& options = parsed.options;
    if (options.screenshotFile.empty() != !options.screenshotFrame) {
        parsed.error = options.screenshotFrame ? "--at-frame needs --screenshot FILE"
                                               : "--screenshot needs --at-frame N";
    } else if (options.screenshotFrame && options.frames &&
               *options.frames <= *options.screenshotFrame) {
        parsed.error = "--at-frame " + std::to_string(*options.screenshotFrame) +
                       " is past the end of a run of --frames " + std::to_string(*options.frames);
    } else if (options.headless && !options.frames && !options.seconds &&
               options.inputFile.empty() && options.screenshotFile.empty() && !options.help &&
               !options.version) {
        parsed.error =
            "--headless needs --frames, --seconds or --input to know when to stop (or "
            "--screenshot with --at-frame)";
    }
    return parsed;
}

std::string UsageLine() {
    std::string line = "usage: skyhook";
    for (const OptionSpec& spec : kSpecs) {
        line +=
            std::string(" [") + spec.name + (spec.value ? std::string(" ") + spec.value : "") + "]";
    }
    return line;
}

std::string HelpText() {
    std::string text = "skyhook: a one-finger rescue flight.\n" + UsageLine() +
                       "\n\nWithout --headless it plays in a window (540x960, resizable): the "
                       "left mouse\nbutton is the finger, F1 shows the inspector, Esc or P "
                       "pauses, closing the window quits.\n--screenshot works with or without a "
                       "display; it steps frames with the fixed\nframe time, like --headless."
                       "\n\noptions:\n";
    for (const OptionSpec& spec : kSpecs) {
        std::string left =
            std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        text += left + spec.help + "\n";
    }
    text +=
        "\nThe assets come from SKYHOOK_ASSETS when it is set, else from ../share/skyhook beside "
        "the\nexecutable (as installed), else, run from its build folder, from the source tree."
        "\n\nexit codes: 0 done, 1 no window or OpenGL, no assets, or the screenshot cannot be "
        "saved,\n2 bad command line, 3 bad data (the message names the file and the place), 4 "
        "events of\nthe input script could not be applied (each is reported with its line as it "
        "fails).\n";
    return text;
}

}  // namespace sky::app
