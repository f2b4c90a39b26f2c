/*
 * Tests the preference options of an application state built over fake services and a temporary
 * preferences file. One test sets options while spies listen, and checks which of them notify and
 * whether a menu bar panel keeps or replaces its title widget. The other plants values in the
 * database before the state is made, reads them through the options, then sets new ones and
 * compares what the database holds. Both tests use the World fixture, whose database is shared by
 * the state and the assertions.
 */
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "menubar/MenuBarContentView.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/UnderlineLink.hpp"

using namespace ovra;

namespace {

// Counts the notifications of every option of the state, by option.
struct OptionSpies {
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved.
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;

    // Counting starts at construction, so build this after the state and before the first set that
    // should be counted.
    explicit OptionSpies(PreferencesState& o) {
        // The list is kept by hand: an option missing here can notify without a test noticing. The
        // names are only labels for the expected maps.
        const std::pair<const char*, PreferenceOptionBase*> options[] = {
            {"languagePreference", &o.languagePreference},
            {"appearancePreference", &o.appearancePreference},
            {"windowOpacity", &o.windowOpacity},
            {"showMenuBarIcon", &o.showMenuBarIcon},
            {"menuBarTextScale", &o.menuBarTextScale},
            {"automaticallyClearCache", &o.automaticallyClearCache},
            {"dailyShuffleGallery", &o.dailyShuffleGallery},
            {"galleryZoom", &o.galleryZoom},
            {"timelineZoom", &o.timelineZoom},
            {"sharesAnonymousUsageData", &o.sharesAnonymousUsageData},
            {"showsSensitiveArtworks", &o.showsSensitiveArtworks},
            {"hasSeenWelcome", &o.hasSeenWelcome},
            {"wallpaperTarget", &o.wallpaperTarget}};
        for (const auto& [name, option] : options)
            spies[name] = std::make_unique<QSignalSpy>(option, &PreferenceOptionBase::changed);
    }
    // The options that notified, with their counts.
    std::map<std::string, int> notified() const {
        // Silent options are left out, so comparing with an expected map also proves that no other
        // listed option notified.
        std::map<std::string, int> out;
        for (const auto& [name, spy] : spies)
            if (spy->count() > 0) out[name] = int(spy->count());
        return out;
    }
};

// The QPointer turns null when the title is deleted, so a new title differs from the old one even
// if it lands at the same address.
QPointer<QWidget> panelTitle(MenuBarContentView& panel) {
    return panel.findChild<UnderlineLink*>(QStringLiteral("menu-bar-artwork-title"));
}

}  // namespace

TEST(PreferencesState, ASliderStepNotifiesOnlyItsOwnKeyAndLeavesTheTrayPanelAlone) {
    fakes::World world;
    auto state = world.makeState();
    MenuBarContentView panel(*state);
    panel.show();
    const QPointer<QWidget> titleBefore = panelTitle(panel);
    ASSERT_TRUE(titleBefore);

    PreferencesState& options = state->preferenceOptions();
    OptionSpies spies(options);
    QSignalSpy any(&options, &PreferencesState::changed);
    options.windowOpacity.set(WindowOpacity{0.9});
    options.windowOpacity.set(WindowOpacity{0.8});
    options.windowOpacity.set(WindowOpacity{0.8});  // equal: nobody hears it
    // No event loop runs here, so widgets given to deleteLater would linger and hide a rebuild.
    // This deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Three sets but two changes: 0.9 and 0.8 count, the repeated 0.8 does not.
    EXPECT_EQ(spies.notified(), (std::map<std::string, int>{{"windowOpacity", 2}}));
    EXPECT_EQ(any.count(), 2);
    EXPECT_EQ(world.database->number(PreferenceKey::windowOpacity), 0.8);
    EXPECT_EQ(panelTitle(panel), titleBefore) << "the tray panel was rebuilt for an opacity step";
    // Two null pointers would also compare equal above, so this checks that the old title is still
    // alive.
    EXPECT_TRUE(titleBefore);

    // Its own key does rebuild it: a text-size step.
    options.menuBarTextScale.set(MenuBarTextScale{1.2});
    // The old title has to be gone before the lookup, or findChild could return it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(spies.notified(), (std::map<std::string, int>{{"windowOpacity", 2}, {"menuBarTextScale", 1}}));
    EXPECT_NE(panelTitle(panel), titleBefore);
}

TEST(PreferencesState, EachOptionReadsAndWritesItsOwnKey) {
    // What a hand-edited file holds, what the option reads from it, the value
    // set, and what is written back.
    fakes::World world;
    // 9.0 lies above the accepted range and is read back below as 1.3.
    world.database->setDouble(PreferenceKey::menuBarTextScale, 9.0);
    world.database->setInteger(PreferenceKey::galleryZoomColumns, 5);
    world.database->setString(PreferenceKey::appearance, "sepia");
    world.database->setString(PreferenceKey::wallpaperTarget, "currentDesktop");
    world.database->setBool(PreferenceKey::hasSeenWelcome, true);
    auto state = world.makeState();
    PreferencesState& options = state->preferenceOptions();

    EXPECT_EQ(options.menuBarTextScale.get().value, 1.3);
    EXPECT_EQ(options.galleryZoom.get().columns(), 5);
    // "sepia" names no known appearance, so the option falls back to system.
    EXPECT_EQ(options.appearancePreference.get(), AppearancePreference::system);
    EXPECT_EQ(options.wallpaperTarget.get(), WallpaperTarget::currentDesktop);
    EXPECT_TRUE(options.hasSeenWelcome.get());
    // The record is the options' own values, not a copy.
    EXPECT_EQ(&options.values().menuBarTextScale, &options.menuBarTextScale.get());
    EXPECT_EQ(options.values().menuBarTextScale.value, 1.3);

    EXPECT_TRUE(options.menuBarTextScale.set(MenuBarTextScale{0.1}));
    // 0.1 is raised to the lower limit before it is stored, so the database holds 0.8.
    EXPECT_EQ(world.database->number(PreferenceKey::menuBarTextScale), 0.8);
    EXPECT_TRUE(options.wallpaperTarget.set(WallpaperTarget::allDesktops));
    EXPECT_EQ(world.database->string(PreferenceKey::wallpaperTarget), std::optional<std::string>("allDesktops"));
    // The value was already true, so set reports no change.
    EXPECT_FALSE(options.hasSeenWelcome.set(true));
    EXPECT_TRUE(options.dailyShuffleGallery.set(false));
    EXPECT_EQ(world.database->boolean(PreferenceKey::dailyShuffle), false);
    // A file read afresh gives the same record.
    ASSERT_TRUE(world.database->flush());
    EXPECT_EQ(PreferencesStore(std::make_shared<PreferencesDatabase>(world.database->filePath())).loadAppPreferences(),
              options.values());
}
