// The launcher's table, filter and selection, without a window.
#include "mainwindow/model/CommandLauncher.hpp"

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace ovra {
namespace {

using A = CommandId;

// Reduces items to their ids, keeping order and duplicates, so a whole result can be compared with
// one expected list.
std::vector<A> actions(const std::vector<CommandLauncherItem>& items) {
    std::vector<A> out;
    for (const auto& i : items) out.push_back(i.command);
    return out;
}

// A window that does not offer the wallpaper panel (a tray shows it).
bool withoutPanel(CommandId id) { return id != CommandId::showWallpaperPanel; }

// Both lists are built once, before the tests run, and stay const; the query table below points at
// them instead of copying.
const std::vector<CommandLauncherItem> english = CommandLauncherCatalog::items(AppLanguage::english, withoutPanel);
const std::vector<CommandLauncherItem> japanese = CommandLauncherCatalog::items(AppLanguage::japanese, withoutPanel);

// The ten rows of a window without the panel. The tests below count on these positions: index 0 is
// tabGallery and index 9 is closeWindow.
const std::vector<A> tableOrder = {
    A::tabGallery,          A::showTimeline,       A::showGraph,         A::tabSaved,         A::openSettings,
    A::useSystemAppearance, A::useLightAppearance, A::useDarkAppearance, A::toggleFullScreen, A::closeWindow};

TEST(CommandLauncherCatalog, ListsTheRegistryLauncherEntriesInItsOrder) {
    EXPECT_EQ(actions(english), tableOrder);
    // Indexes are zero-based positions in tableOrder: 3 is tabSaved, 5 useSystemAppearance and 7
    // useDarkAppearance. Moving a row there means changing them here.
    EXPECT_EQ(english[5].title, "Use System Appearance");
    EXPECT_EQ(japanese[7].title, "外観を「ダーク」に変更");
    EXPECT_EQ(japanese[7].subtitle, "外観");
    EXPECT_EQ(japanese[3].title, "保存した作品を表示");
    EXPECT_EQ(enumFromRaw<A>("appearance.dark"), A::useDarkAppearance);
    // Where the window offers the panel, its entry comes last, with its word
    // of the current language.
    const auto offered = CommandLauncherCatalog::items(AppLanguage::english);
    // Ten rows plus the panel make eleven. This is an assertion because back() on an empty list
    // would be undefined.
    ASSERT_EQ(offered.size(), tableOrder.size() + 1);
    EXPECT_EQ(offered.back().command, A::showWallpaperPanel);
    EXPECT_EQ(offered.back().title, "Show Wallpaper Panel");
    EXPECT_EQ(offered.back().subtitle, "Wallpaper");
    EXPECT_EQ(offered.back().keywords.back(), "desktop");
    // An unknown id yields no value rather than some default command.
    EXPECT_EQ(enumFromRaw<A>("nope"), std::nullopt);
}

TEST(CommandLauncherFilter, QueryTable) {
    // Locale-sensitive folding would turn the I of SETTINGS into a dotless ı.
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // This sets the default for the whole process, not just this test, so it is put back after the
    // loop; otherwise later tests would run under Turkish rules.
    icu::Locale::setDefault(icu::Locale("tr_TR"), status);
    struct Case {
        const char* query;
        const std::vector<CommandLauncherItem>* items;
        std::vector<A> expected;
    };
    const std::vector<Case> cases = {
        {"", &english, tableOrder},
        {" \n\t ", &english, tableOrder},
        {"GALLERY", &english, {A::tabGallery}},
        {"  gallery  ", &english, {A::tabGallery}},
        {"gällery", &english, {A::tabGallery}},
        {"SETTINGS", &english, {A::openSettings}},
        {"art history", &english, {A::showTimeline, A::showGraph}},
        {"navigate", &english, {A::tabGallery, A::showTimeline, A::showGraph, A::tabSaved}},
        {"移動", &japanese, {A::tabGallery, A::showTimeline, A::showGraph, A::tabSaved}},
        // Title's last word, a space, the subtitle's first word: the fields are joined by a line break.
        {"gallery navigate", &english, {}},
        {"gearshape", &english, {}},
        {"ダーク", &japanese, {A::useDarkAppearance}},
        {"dark", &japanese, {A::useDarkAppearance}},
        {"window", &english, {A::toggleFullScreen, A::closeWindow}},
        {"ウィンドウ", &japanese, {A::toggleFullScreen, A::closeWindow}},
        {"fullscreen", &japanese, {A::toggleFullScreen}},
    };
    for (const auto& c : cases) {
        // Each case starts without a selection, so the result depends on the query alone. Blank
        // queries keep every row, outer spaces are trimmed, and "gällery" matches without its
        // umlaut. Matches stay in table order.
        CommandLauncherState state{c.query, std::nullopt};
        EXPECT_EQ(actions(state.filteredItems(*c.items)), c.expected) << c.query;
    }
    icu::Locale::setDefault(previous, status);
}

TEST(CommandLauncherSelection, HighlightDefaultsWrapsAndFollowsTheQuery) {
    CommandLauncherState state;
    // With nothing stored, the first visible row counts as highlighted, and moves start from it:
    // -1 wraps from index 0 to 9, +1 goes to index 1.
    EXPECT_EQ(state.selectedCommand(english), A::tabGallery);
    EXPECT_EQ(state.movingSelection(-1, english).selection, A::closeWindow);
    EXPECT_EQ(state.movingSelection(1, english).selection, A::showTimeline);
    // A move by zero returns an equal state, so the default highlight isn't written into the
    // selection.
    EXPECT_EQ(state.movingSelection(0, english), state);

    CommandLauncherState last{"", A::closeWindow};
    EXPECT_EQ(last.movingSelection(1, english).selection, A::tabGallery);

    CommandLauncherState one{"settings", std::nullopt};
    // "settings" leaves one row, so a step either way wraps back onto it and stores it as the
    // selection.
    EXPECT_EQ(one.movingSelection(1, english).selection, A::openSettings);
    EXPECT_EQ(one.movingSelection(-1, english).selection, A::openSettings);

    // Typing keeps a still-visible highlight, else jumps to the first match.
    CommandLauncherState moved = state.movingSelection(2, english);  // showGraph
    // showGraph still matches "art" and is kept, though showTimeline comes before it. "saved"
    // hides it, so the first match takes over, and "zzz" leaves nothing to select.
    EXPECT_EQ(moved.withQuery("art", english).selection, A::showGraph);
    EXPECT_EQ(moved.withQuery("saved", english).selection, A::tabSaved);
    EXPECT_EQ(moved.withQuery("zzz", english).selection, std::nullopt);

    CommandLauncherState none{"zzz", std::nullopt};
    EXPECT_EQ(none.selectedCommand(english), std::nullopt);
    // With no rows there is nothing to wrap around, so the move must return the state unchanged.
    EXPECT_EQ(none.movingSelection(1, english), none);

    // Hover selects a visible row; a hidden one changes nothing.
    CommandLauncherState filtered{"art history", std::nullopt};
    EXPECT_EQ(filtered.selecting(A::showGraph, english).selection, A::showGraph);
    // The whole state is compared, so the query must survive as well as the empty selection.
    EXPECT_EQ(filtered.selecting(A::openSettings, english), filtered);
    // A stale stored selection is never the highlight.
    CommandLauncherState stale{"art history", A::openSettings};
    // openSettings isn't among the two rows matching "art history", so the highlight falls back to
    // the first of them.
    EXPECT_EQ(stale.selectedCommand(english), A::showTimeline);
}

TEST(CommandLauncherTexts, MenuTitleFlips) {
    namespace R = CommandRegistry;
    EXPECT_EQ(R::title(CommandId::toggleLauncher, AppLanguage::english), "Open Command Launcher…");
    // The last argument says whether the launcher is open; left out, the title is the one for
    // opening it.
    EXPECT_EQ(R::title(CommandId::toggleLauncher, AppLanguage::english, true), "Close Command Launcher");
    EXPECT_EQ(R::title(CommandId::toggleLauncher, AppLanguage::japanese), "コマンドランチャーを開く…");
    EXPECT_EQ(R::title(CommandId::toggleLauncher, AppLanguage::japanese, true), "コマンドランチャーを閉じる");
}

}  // namespace
}  // namespace ovra
