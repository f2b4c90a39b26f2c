#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "support/OvraCoreResources.hpp"
#include "images/HistoricalSourceImageResources.hpp"

namespace fs = std::filesystem;

namespace ovra {
namespace {

TEST(HistoricalSourceImageResources, FindsOnlySafeNamesInTheBundleFolder) {
    const fs::path root = fs::temp_directory_path() / ("ovra-historical-" + std::to_string(::getpid()));
    const fs::path bundle = root / "OvraCore_OvraCore.bundle";
    fs::create_directories(bundle / "BundledHistoricalImages");
    std::ofstream(bundle / "BundledHistoricalImages" / "print_1850-a.jpg") << "x";
    std::ofstream(bundle / "BundledHistoricalImages" / ".hidden.jpg") << "x";
    std::ofstream(root / "outside.jpg") << "x";
    const OvraCoreResources::ScopedOverride scope(bundle);

    const struct {
        std::optional<std::string> name;
        bool found;
    } cases[] = {
        {"print_1850-a.jpg", true}, {std::nullopt, false},     {"", false},          {".hidden.jpg", false},
        {"a b.jpg", false},         {"../outside.jpg", false}, {"sub/x.jpg", false}, {"missing.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        HistoricalSourceImage image;
        image.bundledFileName = c.name;
        const auto url = HistoricalSourceImageResources::bundledFileURL(image);
        EXPECT_EQ(url.has_value(), c.found);
        if (url) {
            EXPECT_EQ(*url, bundle / "BundledHistoricalImages" / *c.name);
        }
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace ovra
