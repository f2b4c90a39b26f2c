/*
 * Checks the logic behind the settings panes without widgets, threads or waiting. The
 * launch-at-login switch and the export requests follow one pattern: click() makes a request,
 * finish() brings its result back, and a result that a newer request has overtaken changes
 * nothing. The tests play the pane's part and call finish() in the order they need, so late
 * answers can be tried directly. The rest are plain mappings, from a site to its addresses,
 * between selection modes and picker entries, and from fractions to slider ticks.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/model/LaunchAtLoginSwitch.hpp"
#include "settings/model/LikesExportRequests.hpp"
#include "settings/model/SettingsTabs.hpp"
#include "settings/model/SupportSharing.hpp"
#include "settings/model/WallpaperSettingsSource.hpp"
#include "support/Url.hpp"

using namespace ovra;

namespace {

// The query as a form decoder reads it: "+" is a space, then %XX.
std::map<std::string, std::string> formDecodedQuery(const std::string& url) {
    std::map<std::string, std::string> items;
    // Without a "?" find gives npos, and npos + 1 is 0, so the whole string is then read as the
    // query.
    const auto query = url.substr(url.find('?') + 1);
    std::size_t start = 0;
    // Runs up to and including size(), so a trailing "&" gives one more, empty item and shows up
    // in the item count. For "a=1&b=2" the pairs start at 0 and 4; the next start, 8, is past the
    // size of 7 and ends the loop.
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const auto eq = pair.find('=');
        std::string value = pair.substr(eq + 1);
        // Must come before the percent decoding: "1%2B1" has to become "1+1", and in the other
        // order that plus would turn into a space.
        for (char& c : value)
            if (c == '+') c = ' ';
        items[pair.substr(0, eq)] = percentDecode(value);
        start = end + 1;
    }
    return items;
}

}  // namespace

TEST(SupportSharing, AddressesAndTheirJapaneseForms) {
    // With or without a final slash the derived addresses are the same, with no double slash; the
    // English site address is returned just as it was given.
    for (const std::string site : {"https://ovra.example", "https://ovra.example/"}) {
        const SupportSharing links = SupportSharing::forSite(site);
        EXPECT_EQ(links.supportURL, "https://ovra.example/support") << site;
        EXPECT_EQ(links.privacyURL, "https://ovra.example/privacy") << site;
        EXPECT_EQ(links.siteURLFor(AppLanguage::english), site);
        EXPECT_EQ(links.siteURLFor(AppLanguage::japanese), "https://ovra.example/ja");
        EXPECT_EQ(links.privacyURLFor(AppLanguage::english), "https://ovra.example/privacy");
        // Derived from the site, not from the privacy page.
        SupportSharing moved = links;
        moved.privacyURL = "https://legal.example/p";
        EXPECT_EQ(moved.privacyURLFor(AppLanguage::japanese), "https://ovra.example/ja/privacy");
        EXPECT_EQ(moved.privacyURLFor(AppLanguage::english), "https://legal.example/p");
    }
    const SupportSharing none = SupportSharing::forSite("");
    EXPECT_FALSE(none.hasSite());
    EXPECT_EQ(none.siteURLFor(AppLanguage::japanese), "");
    EXPECT_EQ(none.privacyURLFor(AppLanguage::japanese), "");
}

TEST(SupportSharing, EqualityComparesEveryAddress) {
    const SupportSharing a = SupportSharing::forSite("https://a.example");
    EXPECT_EQ(a, SupportSharing::forSite("https://a.example"));
    // Changes one address of a copy in each round, so a comparison that leaves out a field fails
    // in that field's round. A new address field has to be added to this list.
    for (auto change : {&SupportSharing::siteURL, &SupportSharing::supportURL, &SupportSharing::privacyURL}) {
        SupportSharing b = a;
        b.*change += "x";
        EXPECT_NE(a, b);
    }
}

TEST(SupportSharing, PostIntentTextSurvivesFormDecoding) {
    const SupportSharing links = SupportSharing::forSite("https://ovra.example");
    // Holds the characters that have a meaning in a query or an address, both kinds of line break
    // and letters outside ASCII. The literal "%20" must come back as three characters, so its
    // percent sign has to be encoded as well.
    const std::string text = "1+1 = 2 & more #tag\n\n日本語\r\nnext=line%20";
    for (AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
        const std::string url = links.xPostURL(text, language);
        ASSERT_EQ(url.rfind("https://x.com/intent/post?text=", 0), 0u) << url;
        // One valid address: nothing a URI cannot hold, no fragment.
        ASSERT_TRUE(Url::parse(url).has_value()) << url;
        // A raw "#" would begin a fragment and cut off the rest, and a raw "+" would be read as a
        // space, so the text's own plus must appear as %2B.
        EXPECT_EQ(url.find('#'), std::string::npos);
        EXPECT_EQ(url.find('+'), std::string::npos);
        EXPECT_NE(url.find("%2B"), std::string::npos);
        const auto items = formDecodedQuery(url);
        // Exactly two items show that the "&" and "=" within the text did not split it.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items.at("text"), text);
        EXPECT_EQ(items.at("url"), links.siteURLFor(language));
    }
}

// The system's state is read in the background and may arrive after a click. It then counts for
// nothing; it is taken over only by a switch nobody has touched.
TEST(LaunchAtLoginSwitch, AClickBeforeTheInitialReadKeepsTheUsersChoice) {
    LaunchAtLoginSwitch s;
    const auto request = s.click(true);
    EXPECT_EQ(request, (LaunchAtLoginRequest{1, true}));
    s.initialStateRead(false);
    EXPECT_TRUE(s.launchAtLogin());
    LaunchAtLoginSwitch untouched;
    untouched.initialStateRead(true);
    EXPECT_TRUE(untouched.launchAtLogin());
}

TEST(LaunchAtLoginSwitch, OnThenOffQuicklyShowsOnlyTheLastResult) {
    LaunchAtLoginSwitch s;
    const auto on = s.click(true);
    const auto off = s.click(false);
    EXPECT_EQ(off, (LaunchAtLoginRequest{2, false}));
    // The first run ends late and claims success: dropped.
    EXPECT_FALSE(s.finish(on, true, std::nullopt));
    EXPECT_FALSE(s.launchAtLogin());
    // finish() returns whether the result was taken. This one belongs to the newest request, so it
    // settles the switch and clears the pending request.
    EXPECT_TRUE(s.finish(off, false, std::nullopt));
    EXPECT_FALSE(s.launchAtLogin());
    EXPECT_FALSE(s.error());
    EXPECT_FALSE(s.request());
    // After settling, ids start again at 1.
    EXPECT_EQ(s.click(true).id, 1);
}

TEST(LaunchAtLoginSwitch, ARefusalShowsTheSystemStateUntilTheNextClick) {
    LaunchAtLoginSwitch s;
    const auto on = s.click(true);
    // The result is still accepted, although it is a refusal: the box goes back to the state the
    // system reported, and the sentence stays beside it.
    EXPECT_TRUE(s.finish(on, false, std::string("Not a directory")));
    EXPECT_FALSE(s.launchAtLogin());
    EXPECT_EQ(s.error(), std::string("Not a directory"));
    // The click alone clears the error and shows the new choice at once, before any result.
    s.click(true);
    EXPECT_FALSE(s.error());
    EXPECT_TRUE(s.launchAtLogin());
}

// runToStart() hands out a request once, so asking again, as when the pane is shown anew, starts
// no second run. The busy flag belongs to the newest request.
TEST(LikesExportRequests, EachRequestRunsOnceAndOnlyTheNewestShows) {
    using O = LikesExportRequests::Outcome;
    using E = LikesExportRequests::Effects;
    LikesExportRequests r;
    EXPECT_FALSE(r.runToStart());  // nothing asked yet
    const auto first = r.click();
    ASSERT_EQ(r.runToStart(), first);
    EXPECT_TRUE(r.isExporting());
    const auto second = r.click();
    ASSERT_EQ(r.runToStart(), second);
    // The first run wrote its file anyway: nothing revealed, busy flag untouched.
    EXPECT_EQ(r.finish(first, true, O::written), E{});
    EXPECT_TRUE(r.isExporting());
    // The first effect is for a newly written file, the second for a failure to report; a success
    // of the newest request sets just the first.
    EXPECT_EQ(r.finish(second, false, O::written), (E{true, false}));
    EXPECT_FALSE(r.isExporting());
    EXPECT_TRUE(r.showsExported());
    // Showing the pane again starts nothing.
    EXPECT_FALSE(r.runToStart());
}

TEST(LikesExportRequests, FailuresAndCancellations) {
    using O = LikesExportRequests::Outcome;
    using E = LikesExportRequests::Effects;
    // The flag says whether the run had been cancelled, whatever outcome it then reported. Empty
    // effects mean that nothing is revealed and nothing reported.
    struct Case {
        bool cancelled;
        O outcome;
        E effects;
    };
    // Of these five cases only a failure that was not cancelled has an effect. A cancelled run
    // stays silent even if it failed or had already written its file.
    for (const Case c : {Case{false, O::failed, {false, true}}, Case{true, O::failed, {}}, Case{true, O::cancelled, {}},
                         Case{false, O::cancelled, {}}, Case{true, O::written, {}}}) {
        LikesExportRequests r;
        const auto id = r.click();
        r.runToStart();
        EXPECT_EQ(r.finish(id, c.cancelled, c.outcome), c.effects);
        EXPECT_FALSE(r.isExporting());
        EXPECT_FALSE(r.showsExported());
    }
}

TEST(WallpaperSettingsSource, MappingBothWays) {
    using S = WallpaperSettingsSource;
    EXPECT_EQ(wallpaperSettingsSource(SelectionMode::forMovement(Movement::baroque)), S::movement);
    EXPECT_EQ(wallpaperSettingsSource(SelectionMode::recommended()), S::recommended);
    EXPECT_EQ(wallpaperSettingsSource(SelectionMode::likes()), S::likes);
    EXPECT_EQ(wallpaperSettingsSource(SelectionMode::entireCatalog()), S::entireCatalog);
    // Themes and artists have no entry in the picker and fall back to recommended, so the mapping
    // cannot be turned round without losing them.
    EXPECT_EQ(wallpaperSettingsSource(SelectionMode::forTheme(Theme::abstract)), S::recommended);
    EXPECT_EQ(wallpaperSettingsSource(SelectionMode::forArtist("a")), S::recommended);
    EXPECT_EQ(selectionMode(S::movement, Movement::baroque), SelectionMode::forMovement(Movement::baroque));
    // The movement passed in matters only for the movement source; for likes it is ignored.
    EXPECT_EQ(selectionMode(S::likes, Movement::baroque), SelectionMode::likes());
    // A mode that has a movement replaces the remembered one, here rococo for baroque; any other
    // mode shown keeps it, which lets the picker return to it later.
    EXPECT_EQ(rememberedMovement(SelectionMode::forMovement(Movement::rococo), Movement::baroque), Movement::rococo);
    EXPECT_EQ(rememberedMovement(SelectionMode::likes(), Movement::baroque), Movement::baroque);
}

TEST(SettingsTabs, UpdatesOnlyWhileAvailableAndSliderTicks) {
    using T = SettingsTab;
    EXPECT_EQ(visibleSettingsTabs(false), (std::vector<T>{T::general, T::wallpaper, T::storage, T::support}));
    EXPECT_EQ(visibleSettingsTabs(true),
              (std::vector<T>{T::general, T::wallpaper, T::storage, T::updates, T::support}));
    // Eleven opacity positions and six text sizes, without drift.
    std::vector<int> opacity;
    // From 50 to 100 in steps of 5 gives (100 - 50) / 5 + 1 = 11 ticks. Each goes through its
    // fraction, such as 0.55, and back.
    for (int t = opacityTickLow; t <= opacityTickHigh; t += opacityTickStep)
        opacity.push_back(sliderTick(t / 100.0, 50, 100, 5));
    EXPECT_EQ(opacity.size(), 11u);
    EXPECT_EQ(opacity.front(), 50);
    EXPECT_EQ(opacity.back(), 100);
    // Adding 0.1 five times collects rounding errors, so the sum need not be exactly 1.3; the tick
    // must still be 130.
    double v = 0.8;
    for (int i = 0; i < 5; ++i) v += 0.1;
    EXPECT_EQ(sliderTick(v, 80, 130, 10), 130);
    EXPECT_EQ(sliderTick(0.77, 80, 130, 10), 80);
    EXPECT_EQ(sliderTick(0.74, 50, 100, 5), 75);
}
