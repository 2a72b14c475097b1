// What one level may expand to: files included in files, objects, components and bytes once
// every template is copied in. The hostile files are built at run time in a folder of their own.
#include "platform/data/nesting_limit.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/data/data_file.h"
#include "support/run_skyhook.h"

namespace sky::test {
namespace {

class ExpansionTest : public DataTest {
protected:
    void SetUp() override {
        root_ = FreshTestDir("expansion-");
        std::filesystem::create_directories(root_ / "templates");
        std::filesystem::copy_file(TestData() / "assets" / "project.json", root_ / "project.json");
        assets.SetRoot(root_);
    }
    void Write(const std::string& assetPath, const std::string& text) {
        std::ofstream(root_ / assetPath) << text;
    }
    // The message of the DataError that loading the template throws, or "".
    std::string LoadError(const std::string& assetPath) {
        try {
            (void)assets.LoadTemplate(assetPath);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }
    static std::string Chain(int from, int to) {
        std::string path;
        for (int i = from; i <= to; ++i) {
            path += (i > from ? " -> " : "") + ("templates/t" + std::to_string(i) + ".json");
        }
        return path;
    }

    std::filesystem::path root_;
};

TEST_F(ExpansionTest, AChainOfIncludesStopsAtItsDepthNamingThePath) {
    // Each template holds the next one, so the chain nests files but not objects in each file.
    constexpr int kFiles = 5000;
    for (int i = 0; i < kFiles; ++i) {
        Write("templates/t" + std::to_string(i) + ".json",
              i + 1 < kFiles ? R"({"template": "templates/t)" + std::to_string(i + 1) + R"(.json"})"
                             : "{}");
    }
    const int last = static_cast<int>(kMaxIncludeDepth) - 1;
    EXPECT_EQ(LoadError("templates/t0.json"),
              "templates/t" + std::to_string(last) +
                  ".json: /template: templates included more than " +
                  std::to_string(kMaxIncludeDepth) + " files deep: " + Chain(0, last + 1));
    EXPECT_EQ(assets.loadedCount(), 0u);
    // The end of the chain is within the limit.
    EXPECT_EQ(LoadError("templates/t" + std::to_string(kFiles - last) + ".json"), "");
}

TEST_F(ExpansionTest, ObjectsNestedThroughIncludedTemplatesCountTowardsTheNestingLimit) {
    // Each file holds the next one 10 objects down: 13 files nest 130 deep in all.
    std::string down = "TEMPLATE";
    for (int i = 0; i < 10; ++i) {
        down = R"({"children": [)" + down + "]}";
    }
    for (int i = 0; i < 13; ++i) {
        const std::string inner =
            i < 12 ? R"({"template": "templates/t)" + std::to_string(i + 1) + R"(.json"})" : "{}";
        Write("templates/t" + std::to_string(i) + ".json",
              std::string(down).replace(down.find("TEMPLATE"), 8, inner));
    }
    const std::string error = LoadError("templates/t0.json");
    EXPECT_NE(error.find("objects nested more than 128 deep"), std::string::npos) << error;
    EXPECT_NE(error.find("include path: " + Chain(0, 12)), std::string::npos) << error;
    // Loaded on its own, the inner part of the chain fits; included, it still does not.
    EXPECT_EQ(LoadError("templates/t2.json"), "");
    EXPECT_NE(LoadError("templates/t0.json").find("deep once the template is included"),
              std::string::npos);
}

TEST_F(ExpansionTest, AFanOutOfIncludesIsRefusedBeforeItIsCopied) {
    // Eight small files, each holding the next ten times: a million objects at the top.
    for (int i = 0; i < 8; ++i) {
        std::string text = "{}";
        if (i < 7) {
            text = R"({"children": [)";
            for (int k = 0; k < 10; ++k) {
                text += (k > 0 ? ", " : "") +
                        (R"({"template": "templates/t)" + std::to_string(i + 1) + R"(.json"})");
            }
            text += "]}";
        }
        Write("templates/t" + std::to_string(i) + ".json", text);
    }
    // t2 holds 1 + 10 * 11111 objects, the first count past the limit.
    EXPECT_EQ(LoadError("templates/t0.json"),
              "templates/t2.json: /children/9/template: expands to more than 100000 objects once "
              "its templates are copied in (include path: " +
                  Chain(0, 3) + ")");
    EXPECT_EQ(assets.loadedCount(), 0u);
    EXPECT_EQ(LoadError("templates/t3.json"), "");
    EXPECT_EQ(assets.LoadTemplateRef("templates/t3.json").Asset()->expansion().objects, 11111u);
}

TEST_F(ExpansionTest, ComponentsAndBytesCopiedInAreCappedToo) {
    // A thousand objects of 201 components each, included twice.
    std::string object = R"({"components": [)";
    for (int i = 0; i < 201; ++i) {
        object += std::string(i > 0 ? ", " : "") + R"({"type": "Gun"})";
    }
    object += "]}";
    std::string many = R"({"children": [)";
    for (int i = 0; i < 1000; ++i) {
        many += (i > 0 ? ", " : "") + object;
    }
    Write("templates/many.json", many + "]}");
    Write(
        "templates/twice.json",
        R"({"children": [{"template": "templates/many.json"}, {"template": "templates/many.json"}]})");
    EXPECT_EQ(LoadError("templates/twice.json"),
              "templates/twice.json: /children/1/template: expands to more than 400000 components "
              "once its templates are copied in (include path: templates/twice.json -> "
              "templates/many.json)");

    // A long name (an authored string) copied five times over.
    Write("templates/name.json",
          R"({"name": ")" + std::string(kMaxDataFileBytes - 20, 'n') + R"("})");
    std::string copies = R"({"children": [)";
    for (int i = 0; i < 5; ++i) {
        copies += std::string(i > 0 ? ", " : "") + R"({"template": "templates/name.json"})";
    }
    Write("templates/copies.json", copies + "]}");
    EXPECT_EQ(LoadError("templates/copies.json"),
              "templates/copies.json: /children/3/template: expands to more than 64 MiB of data "
              "once its templates are copied in (include path: templates/copies.json -> "
              "templates/name.json)");
}

TEST(ShippedLevels, StayFarBelowTheExpansionLimits) {
    Assets shipped;
    for (const char* file : {"levels/level01.json", "levels/level02.json", "levels/level03.json",
                             "levels/level04.json", "levels/level05.json", "scenes/game.json",
                             "scenes/logo.json", "scenes/pawns.json", "scenes/showcase.json"}) {
        SCOPED_TRACE(file);
        const Expansion& expansion = shipped.LoadTemplateRef(file).Asset()->expansion();
        EXPECT_LT(expansion.objects * 20, kMaxExpandedObjects) << expansion.objects;
        EXPECT_LT(expansion.components * 20, kMaxExpandedComponents) << expansion.components;
        EXPECT_LT(expansion.bytes * 20, kMaxExpandedBytes) << expansion.bytes;
        EXPECT_LT(expansion.height * 4, kMaxDataNesting) << expansion.height;
    }
    ProjectSettings::Reset();
}

}  // namespace
}  // namespace sky::test
