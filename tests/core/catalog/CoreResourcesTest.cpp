#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;
using fixtures::catalogFixtureBundle;

fs::path fixturesDirectory() { return fs::path(OVRA_TESTS_DIR) / "core" / "catalog" / "fixtures"; }

TEST(CoreResources, ResolvesFromTheFirstDirectoryThatHoldsTheBundle) {
    const fs::path missing = fixturesDirectory() / "no-such-directory";
    const ResourceBundle bundle = OvraCoreResources::resolve(
        {missing, fixturesDirectory(), fixturesDirectory() / "malformed-overlay", fixturesDirectory() / "complete"});
    ASSERT_TRUE(bundle.isPresent());
    EXPECT_EQ(*bundle.directory(), fixturesDirectory() / "malformed-overlay" / "OvraCore_OvraCore.bundle");
    EXPECT_TRUE(bundle.failure().empty());
}

TEST(CoreResources, SearchOrderDependsOnWhereTheProgramRuns) {
    const OvraCoreResources::DataLayout layout{"/usr/share/ovra", "../share/ovra", "/home/me/ovra/build/release",
                                               "/home/me/ovra/resources"};
    struct Case {
        const char* name;
        std::optional<fs::path> executable;
        std::optional<fs::path> library;
        std::vector<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"installed under the configured prefix",
         "/usr/bin",
         "/usr/bin",
         {"/usr/share/ovra", "/usr/share/ovra", "/usr/bin", "/usr/bin"}},
        {"a moved prefix reads the data beside its own bin folder",
         "/tmp/stage/usr/bin",
         std::nullopt,
         {"/tmp/stage/usr/share/ovra", "/usr/share/ovra", "/tmp/stage/usr/bin"}},
        {"a program of the build tree reads the source tree first",
         "/home/me/ovra/build/release/app",
         "/home/me/ovra/build/release/app",
         {"/home/me/ovra/resources", "/home/me/ovra/build/release/share/ovra", "/usr/share/ovra",
          "/home/me/ovra/build/release/app", "/home/me/ovra/build/release/app"}},
        {"a folder whose name only begins like the build tree is not in it",
         "/home/me/ovra/build/release-old/app",
         std::nullopt,
         {"/home/me/ovra/build/release-old/share/ovra", "/usr/share/ovra", "/home/me/ovra/build/release-old/app"}},
        {"no program path", std::nullopt, std::nullopt, {"/usr/share/ovra"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OvraCoreResources::searchDirectories(layout, c.executable, c.library), c.expected) << c.name;
    }
}

TEST(CoreResources, ThisBuildsProgramsFindTheSourceTreesData) {
    const auto directories = OvraCoreResources::searchDirectories();
    ASSERT_FALSE(directories.empty());
    EXPECT_EQ(directories.front(), OvraCoreResources::configuredLayout().sourceResources);
    EXPECT_TRUE(OvraCoreResources::resolve(directories).isPresent());
}

TEST(CoreResources, NoCandidateGivesAnAbsentBundleThatFindsNothing) {
    const ResourceBundle bundle = OvraCoreResources::resolve({fixturesDirectory() / "no-such-directory"});
    EXPECT_FALSE(bundle.isPresent());
    EXPECT_EQ(bundle.failure(), "unable to find bundle named OvraCore_OvraCore");
    EXPECT_FALSE(bundle.url("catalog", "json"));
}

TEST(CoreResources, LooksUpFilesByNameAndExtensionAtTheTopLevelOnly) {
    const ResourceBundle bundle(catalogFixtureBundle("complete"));
    ASSERT_TRUE(bundle.url("catalog", "json"));
    EXPECT_EQ(bundle.url("catalog", "json")->filename(), "catalog.json");
    EXPECT_EQ(bundle.url("catalog.ja", "json")->filename(), "catalog.ja.json");
    EXPECT_FALSE(bundle.url("catalog", "txt"));
    EXPECT_FALSE(bundle.url("highlights", "json"));
    // No subdirectories and no escaping the bundle.
    EXPECT_FALSE(ResourceBundle(fixturesDirectory()).url("complete/OvraCore_OvraCore.bundle/catalog", "json"));
    EXPECT_FALSE(bundle.url("../../complete/OvraCore_OvraCore.bundle/catalog", "json"));
}

TEST(CoreResources, AMissingBundleMakesTheCatalogLoaderReportResourceNotFound) {
    const OvraCoreResources::ScopedOverride scope(fixturesDirectory() / "no-such-directory" /
                                                  "OvraCore_OvraCore.bundle");
    EXPECT_FALSE(OvraCoreResources::bundle()->isPresent());
    try {
        ArtworkCatalog::loadBundled();
        FAIL() << "expected resourceNotFound";
    } catch (const CatalogError& error) {
        EXPECT_EQ(error.kind(), CatalogError::Kind::resourceNotFound);
        EXPECT_EQ(error, CatalogError::resourceNotFound("anything"));
    }
    // The process goes on: the fallback catalog is usable.
    EXPECT_TRUE(ArtworkCatalog::empty()->artworks().empty());
}

TEST(CoreResources, OverridePointsEveryLoaderAtAFixtureAndIsRestored) {
    const auto before = OvraCoreResources::bundle();
    {
        const OvraCoreResources::ScopedOverride scope(catalogFixtureBundle("complete"));
        EXPECT_EQ(ArtworkCatalog::loadBundled()->artworks().size(), 6u);
        EXPECT_TRUE(CatalogLocalization::loadBundled(AppLanguage::japanese).has_value());
    }
    EXPECT_EQ(OvraCoreResources::bundle(), before);
}

TEST(CoreResources, ConcurrentFirstUsesGetTheSameBundleObject) {
    constexpr int threadCount = 8;
    std::vector<std::shared_ptr<const ResourceBundle>> seen(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = OvraCoreResources::bundle(); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& bundle : seen) EXPECT_EQ(bundle, seen.front());
}

}  // namespace
}  // namespace ovra
