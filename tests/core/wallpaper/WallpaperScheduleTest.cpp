#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "wallpaper/WallpaperSchedule.hpp"
#include "wallpaper/WallpaperTarget.hpp"
#include "catalog/SelectionModeJson.hpp"
#include "wallpaper/WallpaperScheduleJson.hpp"

namespace ovra {
namespace {

using namespace std::chrono_literals;

TEST(WallpaperScheduleJson, RoundTripAndSelectionModeKeys) {
    const WallpaperSchedule schedule{RotationFrequency::daily, SelectionMode::forMovement(Movement::impressionism),
                                     Instant(std::chrono::seconds(1750000000)), "monet-1"};
    const std::string text = json::dump(toJson(schedule));
    EXPECT_EQ(text, R"({"frequency":"daily","selectionMode":{"movement":{"_0":"impressionism"}},)"
                    R"("lastChangedAt":1750000000.0,"lastArtworkId":"monet-1"})");
    EXPECT_EQ(json::decode(text, fromJson<WallpaperSchedule>), schedule);

    const WallpaperSchedule bare{RotationFrequency::off, SelectionMode::entireCatalog(), std::nullopt, std::nullopt};
    EXPECT_EQ(json::dump(toJson(bare)), R"({"frequency":"off","selectionMode":{"entireCatalog":{}}})");
    EXPECT_EQ(json::decode(json::dump(toJson(bare)), fromJson<WallpaperSchedule>), bare);

    struct Bad {
        const char* text;
        const char* message;
    };
    const std::vector<Bad> bad = {
        {R"({"frequency":"weekly","selectionMode":{"likes":{}}})", "frequency"},
        {R"({"frequency":"daily","selectionMode":{"likes":{},"recommended":{}}})",
         "Invalid number of keys found, expected one."},
        {R"({"frequency":"daily","selectionMode":{"other":{}}})", "Invalid number of keys found, expected one."},
        {R"({"frequency":"daily","selectionMode":{"likes":{}},"lastChangedAt":1e300})", "lastChangedAt"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            json::decode(b.text, fromJson<WallpaperSchedule>);
            ADD_FAILURE() << "decoded";
        } catch (const json::JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(b.message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(json::decode(R"({"frequency":"daily","selectionMode":{"artist":{"artistId":"x"},"extra":1}})",
                           fromJson<WallpaperSchedule>)
                  .selectionMode,
              SelectionMode::forArtist("x"));
}

TEST(WallpaperScheduleNames, FrequencyAndTargetRawValues) {
    EXPECT_EQ(allCases<RotationFrequency>(), (std::vector{RotationFrequency::off, RotationFrequency::daily}));
    EXPECT_EQ(rawValue(RotationFrequency::daily), "daily");
    EXPECT_EQ(displayName(RotationFrequency::off), "Off");
    EXPECT_EQ(displayName(RotationFrequency::daily, AppLanguage::japanese), "毎日");
    EXPECT_EQ(enumFromRaw<WallpaperTarget>("currentDesktop"), WallpaperTarget::currentDesktop);
    EXPECT_EQ(allCases<WallpaperTarget>().front(), WallpaperTarget::allDesktops);
}

}  // namespace
}  // namespace ovra
