// The benchmarks over the shipped data stop with an error when that data is
// not there, instead of timing an empty catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/ShippedDataGuard.hpp"
#include "support/OvraCoreResources.hpp"
#include "ShippedBundle.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;

TEST(BenchDataGuard, AMissingOrEmptyBundleIsAProblemAndTheShippedOneIsNot) {
    {
        OvraCoreResources::ScopedOverride absent(
            std::make_shared<const ResourceBundle>(ResourceBundle::absent("no bundle in the searched folders")));
        const auto problem = bench::shippedDataProblem({});
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find("resource bundle was not found"), std::string::npos) << *problem;
        EXPECT_NE(problem->find("no bundle in the searched folders"), std::string::npos) << *problem;
    }
    {
        const fs::path empty = fs::temp_directory_path() / "ovra-bench-guard-empty.bundle";
        fs::create_directories(empty);
        OvraCoreResources::ScopedOverride emptyBundle(empty);
        const auto problem = bench::shippedDataProblem({});
        fs::remove_all(empty);
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find("catalog"), std::string::npos) << *problem;
    }
    OvraCoreResources::ScopedOverride shipped(fixtures::shippedBundle());
    EXPECT_EQ(bench::shippedDataProblem({}), std::nullopt);
}

// Each benchmark program's guard, as the program calls it: the start-up,
// timeline and graph benchmarks pointed at a missing bundle exit with status 2
// and say why.
TEST(BenchDataGuardDeathTest, EachBenchmarkStopsWithAnErrorWithoutItsData) {
    // A child that starts afresh: the sanitizers do not follow one cloned on a
    // stack of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* program;
        bench::ShippedDataNeeds needs;
    };
    for (const Case& c : {Case{"app_startup_bench", {true, false}}, Case{"app_timeline_bench", {true, true}},
                          Case{"app_graph_bench", {false, true}}, Case{"app_graph_screen_bench", {true, true}}}) {
        SCOPED_TRACE(c.program);
        EXPECT_EXIT(
            {
                OvraCoreResources::ScopedOverride absent(
                    std::make_shared<const ResourceBundle>(ResourceBundle::absent("nothing here")));
                bench::requireShippedData(c.program, c.needs);
                std::exit(0);
            },
            ::testing::ExitedWithCode(2), std::string(c.program) + ": the resource bundle was not found");
    }
}

TEST(BenchDataGuard, TheStartupProbeLineIsRead) {
    struct Case {
        const char* output;
        std::optional<std::size_t> cards;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"first-paint\n", std::nullopt},         // a probe that does not say what it painted
        {"first-paint cards=24", std::nullopt},  // the line is not complete yet
        {"first-paint cards=24\n", 24},
        {"qt.qpa: note\nfirst-paint cards=0\n", 0},  // painted, but no card: no catalog
        {"first-paint cards=x1\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(bench::firstPaintCards(c.output), c.cards) << c.output;
}

}  // namespace
}  // namespace ovra
