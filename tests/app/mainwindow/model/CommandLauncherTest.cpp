// The launcher's table, filter and selection, without a window.
#include "mainwindow/model/CommandLauncher.hpp"

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace ovra {
namespace {

using A = CommandLauncherAction;

CommandLauncherAppearanceTexts appearanceTexts(AppLanguage language) {
    CommandLauncherAppearanceTexts t;
    const bool ja = language == AppLanguage::japanese;
    t.names = {{AppearancePreference::system, ja ? "システム" : "System"},
               {AppearancePreference::light, ja ? "ライト" : "Light"},
               {AppearancePreference::dark, ja ? "ダーク" : "Dark"}};
    t.useAppearanceTitle = [ja](const std::string& n) {
        return ja ? "外観を「" + n + "」に変更" : "Use " + n + " Appearance";
    };
    return t;
}

std::vector<A> actions(const std::vector<CommandLauncherItem>& items) {
    std::vector<A> out;
    for (const auto& i : items) out.push_back(i.action);
    return out;
}

const std::vector<CommandLauncherItem> english =
    CommandLauncherCatalog::items(AppLanguage::english, appearanceTexts(AppLanguage::english));
const std::vector<CommandLauncherItem> japanese =
    CommandLauncherCatalog::items(AppLanguage::japanese, appearanceTexts(AppLanguage::japanese));

const std::vector<A> tableOrder = {A::showGallery,        A::showTimeline,     A::showGraph,
                                   A::showSaved,          A::openSettings,     A::useSystemAppearance,
                                   A::useLightAppearance, A::useDarkAppearance};

TEST(CommandLauncherCatalog, TableOrderDiffersFromDeclarationOrder) {
    EXPECT_EQ(actions(english), tableOrder);
    EXPECT_EQ(allCases<A>().at(1), A::showSaved);
    EXPECT_EQ(english[5].title, "Use System Appearance");
    EXPECT_EQ(japanese[7].title, "外観を「ダーク」に変更");
    EXPECT_EQ(japanese[7].keywords.back(), "ダーク");
    EXPECT_EQ(japanese[3].title, "保存した作品を表示");
    EXPECT_EQ(enumFromRaw<A>("useDarkAppearance"), A::useDarkAppearance);
    EXPECT_EQ(enumFromRaw<A>("nope"), std::nullopt);
}

TEST(CommandLauncherCatalog, MissingAppearanceNameIsEmpty) {
    CommandLauncherAppearanceTexts t = appearanceTexts(AppLanguage::english);
    t.names.erase(AppearancePreference::light);
    const auto items = CommandLauncherCatalog::items(AppLanguage::english, t);
    EXPECT_EQ(items[6].title, "Use  Appearance");
    EXPECT_EQ(items[6].keywords.back(), "");
}

TEST(CommandLauncherFilter, QueryTable) {
    // Locale-sensitive folding would turn the I of SETTINGS into a dotless ı.
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr_TR"), status);
    struct Case {
        const char* query;
        const std::vector<CommandLauncherItem>* items;
        std::vector<A> expected;
    };
    const std::vector<Case> cases = {
        {"", &english, tableOrder},
        {" \n\t ", &english, tableOrder},
        {"GALLERY", &english, {A::showGallery}},
        {"  gallery  ", &english, {A::showGallery}},
        {"gällery", &english, {A::showGallery}},
        {"SETTINGS", &english, {A::openSettings}},
        {"art history", &english, {A::showTimeline, A::showGraph}},
        {"navigate", &english, {A::showGallery, A::showTimeline, A::showGraph, A::showSaved}},
        {"移動", &japanese, {A::showGallery, A::showTimeline, A::showGraph, A::showSaved}},
        // Title's last word, a space, the subtitle's first word: the fields are joined by a line break.
        {"gallery navigate", &english, {}},
        {"gearshape", &english, {}},
        {"ダーク", &japanese, {A::useDarkAppearance}},
        {"dark", &japanese, {A::useDarkAppearance}},
    };
    for (const auto& c : cases) {
        CommandLauncherState state{c.query, std::nullopt};
        EXPECT_EQ(actions(state.filteredItems(*c.items)), c.expected) << c.query;
    }
    icu::Locale::setDefault(previous, status);
}

TEST(CommandLauncherSelection, HighlightDefaultsWrapsAndFollowsTheQuery) {
    CommandLauncherState state;
    EXPECT_EQ(state.selectedAction(english), A::showGallery);
    EXPECT_EQ(state.movingSelection(-1, english).selection, A::useDarkAppearance);
    EXPECT_EQ(state.movingSelection(1, english).selection, A::showTimeline);
    EXPECT_EQ(state.movingSelection(0, english), state);

    CommandLauncherState last{"", A::useDarkAppearance};
    EXPECT_EQ(last.movingSelection(1, english).selection, A::showGallery);

    CommandLauncherState one{"settings", std::nullopt};
    EXPECT_EQ(one.movingSelection(1, english).selection, A::openSettings);
    EXPECT_EQ(one.movingSelection(-1, english).selection, A::openSettings);

    // Typing keeps a still-visible highlight, else jumps to the first match.
    CommandLauncherState moved = state.movingSelection(2, english);  // showGraph
    EXPECT_EQ(moved.withQuery("art", english).selection, A::showGraph);
    EXPECT_EQ(moved.withQuery("saved", english).selection, A::showSaved);
    EXPECT_EQ(moved.withQuery("zzz", english).selection, std::nullopt);

    CommandLauncherState none{"zzz", std::nullopt};
    EXPECT_EQ(none.selectedAction(english), std::nullopt);
    EXPECT_EQ(none.movingSelection(1, english), none);

    // Hover selects a visible row; a hidden one changes nothing.
    CommandLauncherState filtered{"art history", std::nullopt};
    EXPECT_EQ(filtered.selecting(A::showGraph, english).selection, A::showGraph);
    EXPECT_EQ(filtered.selecting(A::openSettings, english), filtered);
    // A stale stored selection is never the highlight.
    CommandLauncherState stale{"art history", A::openSettings};
    EXPECT_EQ(stale.selectedAction(english), A::showTimeline);
}

TEST(CommandLauncherTexts, MenuTitleFlips) {
    EXPECT_EQ(CommandLauncherTexts::menuTitle(false, AppLanguage::english), "Open Command Launcher…");
    EXPECT_EQ(CommandLauncherTexts::menuTitle(true, AppLanguage::english), "Close Command Launcher");
    EXPECT_EQ(CommandLauncherTexts::menuTitle(false, AppLanguage::japanese), "コマンドランチャーを開く…");
    EXPECT_EQ(CommandLauncherTexts::menuTitle(true, AppLanguage::japanese), "コマンドランチャーを閉じる");
}

}  // namespace
}  // namespace ovra
