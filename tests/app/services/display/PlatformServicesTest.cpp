// Display metrics, the locale observer, the appearance menu and the calendar
// fallbacks.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include "ui/AppearanceMenuController.hpp"
#include "services/display/DisplayMetrics.hpp"
#include "services/locale/LocaleChangeObserver.hpp"
#include "state/AppStateEnvironment.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace ovra {
namespace {

TEST(DisplayMetrics, TheLargestPixelAreaWinsAndTheFirstOfEqualOnes) {
    // In pixels, retina is 2880 x 1800 = 5,184,000 and external 2560 x 1440 = 3,686,400, although
    // external is larger in points. The twin reaches the area of retina at scale 1, which makes
    // the tie.
    const DisplayMetrics retina{1440, 900, 2}, external{2560, 1440, 1}, twin{2880, 1800, 1};
    EXPECT_EQ(DisplayMetrics::largest({retina, external}), retina);
    EXPECT_EQ(DisplayMetrics::largest({retina, twin}), retina);
    // The same pair in the other order gives the other winner, so position decides a tie, not
    // scale.
    EXPECT_EQ(DisplayMetrics::largest({twin, retina}), twin);
    EXPECT_FALSE(DisplayMetrics::largest({}));
    EXPECT_EQ(DisplayMetrics::wallpaperScreenProfile({}), ScreenProfile::defaultProfile());
    // A width of zero yields no usable screen, so the profile is the same default as for an empty
    // list.
    EXPECT_EQ(DisplayMetrics::wallpaperScreenProfile({DisplayMetrics{0, 900, 2}}), ScreenProfile::defaultProfile());
    // Sides are multiplied by the scale: 1440 x 2 = 2880 and 900 x 2 = 1800.
    EXPECT_EQ(retina.wallpaperScreen(), (WallpaperScreen{2880, 1800, 2}));
    EXPECT_FALSE((DisplayMetrics{1440, -1, 1}.wallpaperScreen()));
    // The offscreen platform has one screen.
    EXPECT_FALSE(DisplayMetrics::connected().empty());
}

TEST(LocaleChangeObserver, OneRegistrationTheLatestActionAndNothingAfterStop) {
    LocaleChangeObserver observer(QCoreApplication::instance());
    int first = 0, second = 0;
    observer.stop();  // harmless when idle
    observer.start([&] { ++first; });
    // Starting again replaces the action and must not register twice: one event then gives first =
    // 0 and second = 1.
    observer.start([&] { ++second; });
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so the counters can be checked without waiting.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    observer.stop();
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(observer.isObserving());
}

TEST(AppearanceMenu, ThreeItemsInBothLanguagesWithTheCurrentOneChecked) {
    AppearanceMenuController controller;
    std::vector<AppearancePreference> chosen;
    for (auto [language, titles] : {std::pair{AppLanguage::english, QStringList{"System", "Light", "Dark"}},
                                    std::pair{AppLanguage::japanese, QStringList{"システム", "ライト", "ダーク"}}}) {
        // The caller owns the returned menu, so each one is deleted at the end of its round while
        // the controller lives on.
        std::unique_ptr<QMenu> menu(controller.makeMenu(AppearancePreference::dark, language,
                                                        [&](AppearancePreference p) { chosen.push_back(p); }));
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(actions[i]->text(), titles[i]);
            EXPECT_EQ(actions[i]->isChecked(), i == 2);
        }
        EXPECT_EQ(actions[0]->property("symbolName").toString(), QStringLiteral("circle.lefthalf.filled"));
        // Triggers the second item, light, once per language, which gives the two entries expected
        // after the loop.
        actions[1]->trigger();
    }
    EXPECT_EQ(chosen, (std::vector{AppearancePreference::light, AppearancePreference::light}));

    // An action whose data is a string naming no preference, or is no string at all, must be
    // ignored: `chosen` stays at two.
    QAction stray(QStringLiteral("x"));
    stray.setData(QStringLiteral("sepia"));
    controller.select(&stray);
    stray.setData(42);
    controller.select(&stray);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST(SystemCalendar, AnUnknownZoneFallsBackToItsOffsetThenUtcAndNeverThrows) {
    struct Case {
        const char* zone;
        // Seconds east of UTC, used only when the zone is unknown: -16200 is minus four and a half
        // hours, hence GMT-04:30.
        int offset;
        const char* expected;
    };
    const Case cases[] = {
        {"Asia/Tokyo", 32400, "Asia/Tokyo"},
        // A POSIX rule, as TZ may hold it, is a zone of its own, with its changes.
        {"JST-9", 32400, "JST-9"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3600, "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"right/Asia/Tokyo", 32400, "right/Asia/Tokyo"},
        {"Nowhere/Land", 0, "GMT+00:00"},
        {"Nowhere/Land", -16200, "GMT-04:30"},
        {"", 3600, "GMT+01:00"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<const Calendar> calendar;
        ASSERT_NO_THROW(calendar = calendarForZone(c.zone, c.offset)) << c.zone;
        // Null for any other kind of calendar, so the assertion below has to come before the
        // identifier is read.
        const auto* zoned = dynamic_cast<const TimeZoneCalendar*>(calendar.get());
        ASSERT_NE(zoned, nullptr);
        EXPECT_EQ(zoned->timeZoneId(), c.expected) << c.zone;
    }
    EXPECT_NO_THROW(systemCalendar());
}

}  // namespace
}  // namespace ovra
