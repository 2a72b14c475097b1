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
    std::optional<long> checksumEvery;    // frames between checksum events
    bool skipLogo = false;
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
