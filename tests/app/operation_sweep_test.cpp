// Every operation of the game that an input script can name, called with extreme arguments in
// the shipped game scene: each argument set is either refused when the script is read (a
// DataError naming the line) or runs without crashing, and the game then steps a bounded
// number of frames. Errors an operation raises (a level it cannot load, a missing reference)
// are what the frame loop reports; they are allowed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_operation.h"
#include "flow/flow_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "support/test_types.h"

namespace sky::test {
namespace {

using nlohmann::json;

constexpr double kHuge = std::numeric_limits<float>::max();

// The extreme values a parameter of that kind is tried with: zero, negative, huge, the other
// end, a tiny number, and forms of another kind.
std::vector<json> Extremes(const ParamInfo& param) {
    if (param.report != nullptr || param.isObject) {
        return {nullptr, 0, json::object()};
    }
    switch (param.kind) {
        case FieldKind::Bool:
            return {true, false};
        case FieldKind::Int:
        case FieldKind::Enum:
        case FieldKind::LayerMask:
            return {0,
                    -1,
                    std::numeric_limits<int>::max(),
                    std::numeric_limits<int>::min(),
                    std::numeric_limits<long long>::max(),
                    "x"};
        case FieldKind::Float:
            return {0.0, -1.0, kHuge, -kHuge, 1e-30, 1e300, nullptr};
        case FieldKind::String:
            return {"", "x", std::string(4096, 'a'), 0};
        case FieldKind::Vector2:
            return {json::array({0, 0}), json::array({kHuge, -kHuge}), json::array()};
        case FieldKind::Vector3:
            return {json::array({0, 0, 0}), json::array({kHuge, -kHuge, kHuge}),
                    json::array({1e300, 0, 0})};
        case FieldKind::Vector4:
        case FieldKind::Rotation:
            return {json::array({0, 0, 0, 0}), json::array({kHuge, -kHuge, kHuge, -kHuge})};
        default:
            return {nullptr, json::object(), json::array(), 0};
    }
}

// Argument set k gives each parameter its k-th extreme (wrapping for the shorter lists).
std::vector<json> ArgumentSets(const OpInfo& op) {
    std::vector<std::vector<json>> extremes;
    std::size_t sets = 1;
    for (const ParamInfo& param : op.params) {
        extremes.push_back(Extremes(param));
        sets = std::max(sets, extremes.back().size());
    }
    std::vector<json> result;
    for (std::size_t k = 0; k < sets; ++k) {
        json args = json::array();
        for (const std::vector<json>& values : extremes) {
            args.push_back(values[k % values.size()]);
        }
        result.push_back(std::move(args));
    }
    return result;
}

class OperationSweepTest : public FlowTest {
protected:
    // Reads the line as a script would; true when the read accepts it.
    static bool Accepted(const std::string& name, const json& args) {
        try {
            app::CheckScriptOperation(name, args, "sweep.jsonl", "line 1");
            return true;
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("sweep.jsonl: line 1: ", 0), 0u)
                << error.what();
            return false;
        }
    }
    // Opens the game scene in a world of its own, calls the operation with each accepted set
    // and steps a second of game frames after each.
    void Sweep(const std::string& name, const OpInfo& op, int& accepted, int& refused) {
        {
            World game;
            Assets::Get().InstantiateScene(game, "game");
            game.Step(kFrame);
            for (const json& args : ArgumentSets(op)) {
                SCOPED_TRACE(name + " " + args.dump().substr(0, 80));
                if (!Accepted(name, args)) {
                    ++refused;
                    continue;
                }
                ++accepted;
                std::vector<OpArg> values;
                for (const json& value : args) {
                    values.push_back(OpArg{value, nullptr});
                }
                try {
                    InvokeByName(game, name, values);
                } catch (const std::exception&) {
                    // Reported by the frame loop in a run.
                }
                for (int frame = 0; frame < 8; ++frame) {
                    try {
                        game.Step(kFrame);
                    } catch (const std::exception&) {
                    }
                }
            }
        }
        ResetFlowState();
        Time::Reset();
    }
};

TEST_F(OperationSweepTest, EveryOperationTakesExtremeArgumentsOrRefusesThemAtRead) {
    const auto& types = TypeRegistry::Get().types();
    ASSERT_GT(ShippedTypeCount(), 0u);
    int operations = 0;
    for (std::size_t t = 0; t < ShippedTypeCount(); ++t) {
        const TypeInfo& type = *types[t];
        if (type.category != TypeCategory::Component) {
            continue;
        }
        for (const OpInfo& op : type.ops) {
            int accepted = 0;
            int refused = 0;
            Sweep(type.name + "." + op.name, op, accepted, refused);
            EXPECT_GT(accepted + refused, 0) << type.name << "." << op.name;
            ++operations;
        }
    }
    EXPECT_GT(operations, 0);
}

TEST_F(OperationSweepTest, RangesRefuseWhatWouldHangAndKeepWhatHasAMeaning) {
    const std::pair<const char*, json> refused[] = {
        {"GameManager.MakeSlowMotion", json::array({2, 3.4e38, true})},
        {"GameManager.MakeSlowMotion", json::array({1e30, 0.2, false})},
        {"GameManager.MakeSlowMotion", json::array({-1, 0.2, false})},
        {"GameManager.GamePauseState", json::array({true, true, 3.4e38})},
        {"PlayerController.OnRopeCollision", json::array({nullptr})},
    };
    for (const auto& [name, args] : refused) {
        SCOPED_TRACE(std::string(name) + " " + args.dump());
        EXPECT_FALSE(Accepted(name, args));
    }
    const std::pair<const char*, json> kept[] = {
        {"GameManager.MakeSlowMotion", json::array({2, 0.2, true})},
        {"GameManager.MakeSlowMotion", json::array({0, 0, false})},
        {"UIManager.SpawnMoney", json::array({json::array({0, 0, 0}), 0})},
        {"UIManager.SpawnMoney", json::array({json::array({0, 0, 0}), -5})},
        {"UIManager.SpawnMoney", json::array({json::array({0, 0, 0}), 2147483647})},
        {"PlayerController.ApplyDamage", json::array({1000, nullptr})},
    };
    for (const auto& [name, args] : kept) {
        SCOPED_TRACE(std::string(name) + " " + args.dump());
        EXPECT_TRUE(Accepted(name, args));
    }
}

}  // namespace
}  // namespace sky::test
