#pragma once
// DemoStore: the settings folder of an autopilot run given no --data-dir, a fresh temporary
// folder that is removed when the run ends, so that a demo starts from the first level and
// never touches a player's progress.
#include <filesystem>
#include <string>

namespace sky::app {

class DemoStore {
public:
    DemoStore() = default;
    DemoStore(const DemoStore&) = delete;
    DemoStore& operator=(const DemoStore&) = delete;
    ~DemoStore();

    // Makes the folder; empty, with why in error, when it cannot be made.
    std::filesystem::path Make(std::string& error);

private:
    std::filesystem::path folder_;
};

}  // namespace sky::app
