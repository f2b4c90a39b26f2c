/*
 * Pins down the pure functions behind the panel and the tray decision with plain values, so no
 * window or bus is needed. The panel tests cover preview size, text size, artwork choice and
 * spinner angle; the tray tests cover whether a host counts as available, what the setting reports
 * and when the window offers the panel instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menubar/model/MenuBarPanelModel.hpp"
#include "ui/model/TrayHostDecision.hpp"

using namespace ovra;

TEST(MenuBarPanelModel, PreviewWidthCoversTheCard) {
    struct Case {
        std::int64_t w, h;
        double scale;
        int expected;
    };
    // The expected widths fit a card of 380 by 340 points, where the larger need wins. At
    // 3000x1000 and scale 2, filling the height takes 340 * 3 * 2 = 2040 pixels, more than 380 * 2
    // = 760. A zero side falls back to the card's width, and an extreme ratio stops at 16384.
    for (const Case c :
         {Case{1000, 2000, 2, 760}, Case{3000, 1000, 2, 2040}, Case{0, 100, 2, 760}, Case{100, 0, 1, 380},
          Case{100000, 1, 2, 16384}, Case{1, 1, 1, 380}, Case{4000, 3000, 1.5, 680}}) {
        EXPECT_EQ(menuPreviewTargetWidth(c.w, c.h, c.scale), c.expected) << c.w << "x" << c.h << "@" << c.scale;
    }
}

TEST(MenuBarPanelModel, TextSizesScaleAndRoundHalvesAway) {
    EXPECT_EQ(menuScaledTextSize(MenuTextStyle::title3, 1.0), 15);
    EXPECT_EQ(menuScaledTextSize(MenuTextStyle::title3, 1.3), 20);  // 19.5
    EXPECT_EQ(menuScaledTextSize(MenuTextStyle::title3, 0.9), 14);  // 13.5
    EXPECT_EQ(menuScaledTextSize(MenuTextStyle::caption1, 0.8), 8);
    // A factor of 5.0 gives no more than 1.3 would: 10 * 1.3 = 13. NaN below leaves the base size
    // of 10.
    EXPECT_EQ(menuScaledTextSize(MenuTextStyle::caption1, 5.0), 13);
    EXPECT_EQ(menuScaledTextSize(MenuTextStyle::caption1, NAN), 10);
}

TEST(MenuBarPanelModel, ShownArtworkYearAndKey) {
    Artwork applied, pick;
    applied.id = "applied";
    pick.id = "pick";
    // The applied artwork wins over the pick, and null comes back only when both are missing.
    EXPECT_EQ(menuShownArtwork(nullptr, &pick), &pick);
    EXPECT_EQ(menuShownArtwork(&applied, &pick), &applied);
    EXPECT_EQ(menuShownArtwork(nullptr, nullptr), nullptr);
    pick.displayYear = "c. 1665";
    EXPECT_EQ(menuYearText(pick, AppLanguage::english), "c. 1665");
    pick.displayYear = "undated";
    EXPECT_EQ(menuYearText(pick, AppLanguage::english), "undated");
    EXPECT_EQ(menuYearText(pick, AppLanguage::japanese), std::nullopt);
    EXPECT_EQ(menuImageTaskKey("a1", 2), "a1@2.0");
}

TEST(MenuBarPanelModel, SpinnerTurnsOnceEveryPointNineSecondsUnlessStill) {
    EXPECT_DOUBLE_EQ(overlaySpinnerDegrees(0, false), 0);
    EXPECT_NEAR(overlaySpinnerDegrees(0.45, false), 180, 1e-9);
    // 900 seconds are 1000 full turns; the remaining 0.225 is a quarter of 0.9, so 90 degrees. The
    // tolerance is wider because the large time costs precision.
    EXPECT_NEAR(overlaySpinnerDegrees(900.225, false), 90, 1e-6);
    EXPECT_DOUBLE_EQ(overlaySpinnerDegrees(0.45, true), 0);
}

TEST(TrayHostDecision, TheBusDecidesNotQt) {
    struct Case {
        TrayHostFacts facts;
        bool available;
    };
    // The third row differs from the first only in its last flag, which alone turns the answer to
    // false. Offscreen and minimal are refused even with both flags true.
    for (const Case& c : {Case{{"xcb", true, true}, true}, Case{{"wayland", true, true}, true},
                          Case{{"xcb", true, false}, false}, Case{{"xcb", false, false}, false},
                          Case{{"offscreen", true, true}, false}, Case{{"minimal", true, true}, false}}) {
        EXPECT_EQ(trayHostAvailable(c.facts), c.available) << c.facts.platformName;
    }
    EXPECT_EQ(traySettingState(true, false), TraySettingState::available);
    EXPECT_EQ(traySettingState(false, false), TraySettingState::noTray);
    EXPECT_EQ(traySettingState(false, true), TraySettingState::restartNeeded);
}

// Every tray state: the window offers the panel exactly when no tray icon
// shows (once the probe has answered).
TEST(TrayHostDecision, TheWindowOffersThePanelWheneverNoTrayIconShows) {
    struct Case {
        bool answered, availableAtStart, showsIcon, offered;
    };
    // Before the answer nothing is offered. After it, only a host available at start together with
    // a shown icon withholds the panel.
    const Case cases[] = {
        {false, false, true, false}, {false, true, true, false}, {false, false, false, false},
        {true, false, true, true},   {true, false, false, true}, {true, true, false, true},
        {true, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wallpaperPanelOfferedInWindow(c.answered, c.availableAtStart, c.showsIcon), c.offered)
            << c.answered << c.availableAtStart << c.showsIcon;
}
