/*
 * Turns the command line into Options and writes the usage and help texts, both from the one table
 * kRows. ParseOptions finds the row for each argument, settles where its value comes from and
 * hands both to Apply; Store then reads the value in the way the type of the row's target member
 * asks for. The first refusal ends parsing with an error text. Checks between options run after
 * the last argument, so the order in which options are given does not matter to them.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <variant>

namespace sky::app {
namespace {

// Where an option's value goes; the kind of the member says how the value is read: a flag sets
// a bool, a text is kept as it is, whole numbers and numbers are read in full and checked
// against the row's range.
using Target = std::variant<bool Options::*, std::string Options::*, std::optional<long> Options::*,
                            std::uint32_t Options::*, std::optional<double> Options::*,
                            std::optional<float> Options::*, std::optional<std::string> Options::*>;

// The default bounds of a row: with both left out, a number only has to be finite.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// Frame numbers stay within what an input script's frames may be (over a year at 60 frames a
// second); a run lasts at most a year of real time, stepped at most 10,000 frames a second, so
// the frame count derived from --seconds and --fixed-dt stays far inside a long.
constexpr double kMaxFrames = std::numeric_limits<std::int32_t>::max();
// 31,536,000 seconds, the figure typed out in the refusal text of --seconds.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
// With kMaxSeconds this gives at most 31,536,000 / 0.0001 = 315,360,000,000 frames, too many for
// 32 bits.
constexpr double kMinFrameTime = 1e-4;

// One option: the help lists the rows in this order and parsing reads the same rows.
struct OptionRow {
    // Compared whole with the argument, dashes included; abbreviations do not match.
    const char* name = nullptr;
    // Parsing depends on this too: a row with null here refuses '--name=x' and never takes the
    // next argument.
    const char* value = nullptr;  // what the help calls the argument; null for a flag
    const char* help = nullptr;
    // The member's type picks the branch in Store, so a row needs no parser of its own.
    Target target;
    // The values a number accepts: from min (above it when aboveMin) to max.
    double min = -kNoLimit;
    // Included in the range. InRange compares as double, which holds every whole number up to 2^53
    // exactly, far above the largest bound a row gives.
    double max = kNoLimit;
    bool aboveMin = false;
    // What a refused value is told: "--frames needs " + needs + " (got 'VALUE')".
    const char* needs = nullptr;
    // A text value must pass this check, when there is one.
    bool (*accepts)(const std::string&) = nullptr;
    // Whether the refusal quotes the value (not when the only refusal is an empty one).
    bool showsValue = true;
    // The value may be left out: then the next argument is not taken when it is an option.
    bool valueOptional = false;
};

// For a text option where an empty value, as in '--screenshot=', would look the same as the option
// not being given.
bool NotEmpty(const std::string& value) {
    return !value.empty();
}

// A scene is a name, not a path: it must not reach outside assets/scenes.
bool SceneName(const std::string& value) {
    // 'pawns' and 'a.b' pass; an empty name, '.a', '../a' and 'a/b' are refused. The backslash is
    // refused on every platform.
    return !value.empty() && value.find_first_of("/\\") == std::string::npos && value[0] != '.';
}

// A new option is a new row plus its member in Options. Initialisers must follow the order of
// OptionRow's members or the table does not compile. Names start with '--' and hold no '=',
// because ParseOptions cuts the argument there. A row whose value can be refused, by a range or by
// accepts, must set needs, which Apply appends without a null check. The bounds quoted in needs
// are typed by hand and have to change together with min and max.
const OptionRow kRows[] = {
    {.name = "--headless",
     .help = "no window, no GPU; a fixed frame time and a virtual real-time clock",
     .target = &Options::headless},
    {.name = "--frames",
     .value = "N",
     .help = "stop after N frames",
     .target = &Options::frames,
     .min = 0,
     .max = kMaxFrames,
     .needs = "a whole number of frames from 0 to 2147483647"},
    {.name = "--seconds",
     .value = "S",
     .help = "stop after S seconds of real time",
     .target = &Options::seconds,
     .min = 0,
     .max = kMaxSeconds,
     .needs = "a number of seconds from 0 to 31536000 (a year)"},
    {.name = "--screenshot",
     .value = "FILE",
     .help = "render frame --at-frame offscreen, save it as a PNG and stop",
     .target = &Options::screenshotFile,
     .needs = "a file name for the PNG",
     .accepts = NotEmpty,
     .showsValue = false},
    {.name = "--at-frame",
     .value = "N",
     .help = "the frame (from 0) that --screenshot saves",
     .target = &Options::screenshotFrame,
     .min = 0,
     .max = kMaxFrames,
     .needs = "a whole frame number from 0 to 2147483647"},
    {.name = "--screenshot-width",
     .value = "W",
     .help = "scale the screenshot down to W pixels across (the height in proportion)",
     .target = &Options::screenshotWidth,
     .min = 1,
     .max = 16384,
     .needs = "a width in pixels from 1 to 16384"},
    {.name = "--fixed-dt",
     .value = "S",
     .help = "fixed frame time in seconds (default 1/60 in headless runs)",
     .target = &Options::fixedDt,
     .min = kMinFrameTime,
     .max = 1,
     .needs = "a frame time from 0.0001 to 1 second"},
    {.name = "--seed",
     .value = "N",
     .help = "seed of the shared random generator",
     .target = &Options::seed,
     .min = 0,
     .max = std::numeric_limits<std::uint32_t>::max(),
     .needs = "a whole number from 0 to 4294967295"},
    {.name = "--data-dir",
     .value = "DIR",
     .help = "where the settings store lives",
     .target = &Options::dataDir},
    {.name = "--input",
     .value = "FILE",
     .help = "replay an input script (JSON lines of pointer and invoke events)",
     .target = &Options::inputFile},
    {.name = "--autopilot",
     .help = "a built-in player plays with the finger (on a temporary settings store unless\n"
             "                        --data-dir; headless, from the first level to the last)",
     .target = &Options::autopilot},
    {.name = "--record",
     .value = "FILE",
     .help = "record this session's input as an input script",
     .target = &Options::recordFile},
    {.name = "--trace",
     .value = "FILE",
     .help = "write game events as JSON lines ('-' for standard output)",
     .target = &Options::traceFile},
    {.name = "--checksum-every",
     .value = "N",
     .help = "add a checksum of the world state to the trace every N frames",
     .target = &Options::checksumEvery,
     .min = 1,
     .max = kMaxFrames,
     .needs = "a whole number of frames from 1 to 2147483647"},
    {.name = "--scene",
     .value = "NAME",
     .help = "open assets/scenes/NAME.json instead of the boot scenes",
     .target = &Options::scene,
     .needs = "a scene name such as 'pawns'",
     .accepts = SceneName},
    {.name = "--levels",
     .value = "DIR",
     .help = "play the level files of DIR (*.json, in name order)",
     .target = &Options::levelsDir},
    {.name = "--level",
     .value = "N",
     .help = "open level N (from 1); the stored progress is not read or written",
     .target = &Options::level,
     .min = 1,
     .max = kMaxFrames,
     .needs = "a level number from 1"},
    {.name = "--watch",
     .help = "reload the level when its file or a template it uses is saved",
     .target = &Options::watch},
    {.name = "--check",
     .value = "[DIR]",
     .help = "check every level and template (shipped, or DIR's) without playing; exit 3 on "
             "an error",
     .target = &Options::check,
     .valueOptional = true},
    {.name = "--schema",
     .help = "write the JSON Schema of the level format to standard output",
     .target = &Options::schema},
    {.name = "--skip-logo", .help = "start in the game scene", .target = &Options::skipLogo},
    {.name = "--mute", .help = "start with the sound switch off", .target = &Options::mute},
    {.name = "--reset-progress",
     .help = "clear the settings store first",
     .target = &Options::resetProgress},
    {.name = "--verbose",
     .help = "also log debug lines (such as each level's load time)",
     .target = &Options::verbose},
    {.name = "--help", .help = "show this help", .target = &Options::help},
    {.name = "--version", .help = "show the version", .target = &Options::version},
};

// Whole numbers in decimal, nothing after them; false on overflow.
bool ParseWhole(const std::string& text, long long& out) {
    // Without this test an empty text would pass as 0: strtoll reads nothing and leaves end on the
    // terminator.
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed: '010' is ten, not octal, and '0x10' stops at the x and is refused.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Text with no digits, such as 'ten', leaves end at its start, so the same test refuses it as
    // it does '12abc'.
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

// The counterpart of ParseWhole for fractions; '0.5' and '1e3' are both read. out is written only
// on success.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also accepts 'inf' and 'nan' as words. Neither may get through: infinity would pass a
    // row without a max, and every comparison with NaN is false.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Both ends count unless aboveMin is set: a row from 1 to 16384 takes 1 and 16384 and refuses 0
// and 16385.
bool InRange(const OptionRow& row, double value) {
    return (row.aboveMin ? value > row.min : value >= row.min) && value <= row.max;
}

// A whole number within the row's range that the member can hold.
template <class Whole>
bool ReadWhole(const OptionRow& row, const std::string& text, Whole& out) {
    // Read as long long first, so that a value too big for the member is refused rather than
    // wrapped: for --seed, 4294967296 would become 0 in 32 bits. The limits of Whole are tested
    // apart from the row's range because the width of long differs between platforms. '-1' for
    // --seed fails on the row's min of 0.
    long long value = 0;
    if (!ParseWhole(text, value) || !InRange(row, static_cast<double>(value)) ||
        value < static_cast<long long>(std::numeric_limits<Whole>::min()) ||
        value > static_cast<long long>(std::numeric_limits<Whole>::max())) {
        return false;
    }
    out = static_cast<Whole>(value);
    return true;
}

// Like ReadWhole, for double and float members. The range is tested on the double, before
// narrowing, so a bound typed exactly, such as 0.0001 for --fixed-dt, is accepted even though the
// nearest float differs slightly from it.
template <class Number>
bool ReadNumber(const OptionRow& row, const std::string& text, Number& out) {
    double value = 0.0;
    if (!ParseNumber(text, value) || !InRange(row, value)) {
        return false;
    }
    out = static_cast<Number>(value);
    return true;
}

// Stores the row's value; false when the value is refused.
bool Store(Options& options, const OptionRow& row, const std::string& value) {
    // The lambda is compiled once for each kind in Target, and if constexpr keeps only the branch
    // that fits the member. A kind added to Target that no earlier branch names falls to the last
    // one, which expects an optional number.
    return std::visit(
        [&](auto member) {
            auto& field = options.*member;
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool>) {
                // The value is ignored here: ParseOptions has already refused one given to a flag.
                field = true;
                return true;
            } else if constexpr (std::is_same_v<Field, std::string>) {
                // A row without a check takes any text, an empty one included.
                if (row.accepts != nullptr && !row.accepts(value)) {
                    return false;
                }
                field = value;
                return true;
            } else if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
                // Assigning even an empty text engages the optional. That is how '--check' without
                // a folder differs from no --check at all.
                field = value;
                return true;
            } else if constexpr (std::is_same_v<Field, std::uint32_t>) {
                // A plain member with a default instead of an optional, so a run without --seed
                // reads as seed 0.
                return ReadWhole(row, value, field);
            } else {
                // Read into a local first, so that a refused value leaves the optional as it was,
                // not engaged with a zero.
                typename Field::value_type read{};
                bool good = false;
                if constexpr (std::is_integral_v<typename Field::value_type>) {
                    good = ReadWhole(row, value, read);
                } else {
                    good = ReadNumber(row, value, read);
                }
                if (good) {
                    field = read;
                }
                return good;
            }
        },
        row.target);
}

// Applies one option with its value; returns an error text or empty.
std::string Apply(Options& options, const OptionRow& row, const std::string& value) {
    // Empty means success, which is what ParseOptions tests after each option.
    if (Store(options, row, value)) {
        return {};
    }
    // For '--frames ten' this gives "--frames needs a whole number of frames from 0 to 2147483647
    // (got 'ten')".
    std::string error = std::string(row.name) + " needs " + row.needs;
    if (row.showsValue) {
        error += " (got '" + value + "')";
    }
    return error;
}

}  // namespace

// Expects the arguments without the program name. On an error, options holds what was stored up to
// then, so callers must look at error first. An option given twice keeps its last value.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasInlineValue = false;
        const std::size_t equals = name.find('=');
        // Only the first '=' splits: '--trace=a=b' is --trace with the value 'a=b'. '--trace='
        // counts as an inline value too, an empty one, so the next argument is left alone.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kRows) {
            if (name == candidate.name) {
                row = &candidate;
            }
        }
        // A stray word without dashes ends here as well. The message quotes the argument as typed,
        // with any inline value.
        if (row == nullptr) {
            parsed.error = "unknown option '" + arguments[i] + "'";
            return parsed;
        }
        if (row->value != nullptr && !hasInlineValue) {
            // Only two dashes mark the next argument as an option; a single one does not, so '-'
            // can still be a value.
            const bool leftOut = i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0;
            // With '--check --mute' nothing is taken and value stays empty, while '--check DIR'
            // takes DIR. For a row whose value is required, the next argument is taken even when
            // it starts with '--'; a negative number such as '-5' also arrives as a value and is
            // judged by the range.
            if (!(row->valueOptional && leftOut)) {
                if (i + 1 >= arguments.size()) {
                    parsed.error = name + " needs a value (" + row->value + ")";
                    return parsed;
                }
                // The step forward keeps the loop from reading the value as an option of its own.
                value = arguments[++i];
            }
        } else if (row->value == nullptr && hasInlineValue) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        parsed.error = Apply(parsed.options, *row, value);
        if (!parsed.error.empty()) {
            return parsed;
        }
    }
    // From here each value is good by itself; what follows tests how they fit together. The
    // branches form one chain, so only the first conflict is reported.
    const Options& options = parsed.options;
    if (options.screenshotFile.empty() != !options.screenshotFrame) {
        // Reached when exactly one of the two was given; the frame being set tells which one lacks
        // its partner.
        parsed.error = options.screenshotFrame ? "--at-frame needs --screenshot FILE"
                                               : "--screenshot needs --at-frame N";
    } else if (options.screenshotWidth && options.screenshotFile.empty()) {
        parsed.error = "--screenshot-width needs --screenshot FILE";
    } else if (options.screenshotFrame && options.frames &&
               *options.frames <= *options.screenshotFrame) {
        // Frames count from 0, so a run of --frames 10 has frames 0 to 9: --at-frame 9 is accepted
        // and --at-frame 10 is refused.
        parsed.error = "--at-frame " + std::to_string(*options.screenshotFrame) +
                       " is past the end of a run of --frames " + std::to_string(*options.frames);
    } else if (options.autopilot && !options.inputFile.empty()) {
        parsed.error = "--autopilot and --input both move the finger: give one of them";
    } else if (options.headless && !options.frames && !options.seconds &&
               options.inputFile.empty() && options.screenshotFile.empty() && !options.autopilot &&
               !options.help && !options.version) {
        // A screenshot is enough to end the run because the first check has already made sure that
        // --at-frame comes with it. --help and --version are let through without a limit.
        parsed.error =
            "--headless needs --frames, --seconds, --input or --autopilot to know when to stop "
            "(or --screenshot with --at-frame)";
    }
    return parsed;
}

// One line without breaks, in table order. A flag gives '[--mute]', an option with a value
// '[--frames N]', and the optional folder shows as '[--check [DIR]]' because its brackets are part
// of the row's value.
std::string UsageLine() {
    std::string line = "usage: skyhook";
    for (const OptionRow& row : kRows) {
        line +=
            std::string(" [") + row.name + (row.value ? std::string(" ") + row.value : "") + "]";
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
    for (const OptionRow& row : kRows) {
        std::string left =
            std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        // Pads the left part to 24 columns, or to two spaces past a longer one. '  --frames N' has
        // 12 characters and gets 12 spaces; '  --screenshot-width W' has 22 and just fits. The
        // help of --autopilot carries the indent of its second line itself, so changing the width
        // means changing that row too. The template argument is needed because size() and 24
        // differ in type.
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        text += left + row.help + "\n";
    }
    // This text is written by hand, not built from the code that returns these exit codes, so a
    // changed code or search order must be changed here too.
    text +=
        "\nThe assets come from SKYHOOK_ASSETS when it is set, else from ../share/skyhook beside "
        "the\nexecutable (as installed), else, run from its build folder, from the source tree."
        "\nHeadless runs are silent; SKYHOOK_AUDIO_DEVICE=1 opens the audio device too (tests)."
        "\n\nexit codes: 0 done, 1 no window or OpenGL, no assets, or the trace, the recording "
        "or the\nscreenshot cannot be written, 2 bad command line (an output that is one of the "
        "run's\ninputs too), 3 bad data (the message names the file and the place), 4 events of "
        "the\ninput script could not be applied (an operation that threw included; each is "
        "reported\nwith its line as it fails), 5 a headless run caught errors (each is reported; "
        "4 wins\nover 5), 128 + N stopped by signal N (SIGINT, SIGTERM) with its files closed "
        "whole,\n6 the autopilot could not win a level (it lost one three times in a row or played "
        "it\nfor five minutes; 5 wins over 6).\n";
    return text;
}

}  // namespace sky::app
