#pragma once
// The command line of skyhook.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky::app {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<float> fixedDt;
    std::uint32_t seed = 0;
    std::string dataDir;
    std::string inputFile;
    std::string recordFile;
    std::string traceFile;
    std::string scene;
    std::string levelsDir;
    std::string screenshotFile;
    std::optional<long> screenshotFrame;  // --at-frame
    std::optional<long> screenshotWidth;  // the PNG scaled down to this many pixels across
    std::optional<long> checksumEvery;    // frames between checksum events
    std::optional<long> level;            // --level: the level to open, from 1
    bool watch = false;
    std::optional<std::string> check;  // --check, with its folder (empty: the shipped files)
    bool schema = false;
    bool autopilot = false;  // the built-in player drives the finger
    bool skipLogo = false;
    bool mute = false;
    bool resetProgress = false;
    bool verbose = false;  // debug lines on the log too
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
std::string UsageLine();
std::string HelpText();

}  // namespace sky::app
