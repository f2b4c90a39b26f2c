// The detail panel's model: what each of the four panels shows, in both
// languages, read as the lines a person would see and hear.

#include <gtest/gtest.h>

#include "ArtistGraphScreenFixture.hpp"
#include "arthistory/graph/model/ArtistGraphDetailModel.hpp"

namespace ovra {
namespace {

using K = ArtHistoryTimelineConnectionKind;
using Sel = ArtistGraphSelection;
using Content = ArtistGraphDetailModel::Content;

// Prints the visible title and the spoken name together, so a change to either one fails the
// comparison.
std::string link(const ArtistGraphDetailLink& link) { return link.title + " [" + link.accessibleName + "]"; }

// The subtitle and the connection are appended only when present, so "row e: Painter E" also
// asserts that both are absent. The pair is printed in its own first-second order, as in "a-b".
std::string row(const ArtistGraphDetailArtistRow& row) {
    std::string line = row.artistID + ": " + row.name;
    if (row.subtitle) line += " / " + *row.subtitle;
    if (row.connection) line += " -> " + row.connection->first() + "-" + row.connection->second();
    return line;
}

// Everything the panel shows, one line a piece, in the panel's order.
std::vector<std::string> lines(const ArtistGraphDetailModel& m) {
    std::vector<std::string> out;
    const auto add = [&](std::string line) { out.push_back(std::move(line)); };
    // The back title is printed even while the button is hidden, with a marker, so the expected
    // text covers both the wording and the visibility.
    add("corner: " + m.backTitle + (m.showsBack ? "" : " (hidden)") + " | " + m.closeTitle);
    // Without a hero both its line and its caption are missing, which is how the path panels and
    // the filtered connection show that they have none.
    if (m.hero) {
        // A hero without artwork prints as "gradient". The height is cut to a whole number, so a
        // fraction of a point would not show up here. The work title is joined to the open title
        // only when it is not empty.
        add("hero: " + (m.hero->artwork ? m.hero->artwork->id : std::string("gradient")) + " " +
            std::to_string(static_cast<int>(m.hero->height)) + (m.hero->opensArtwork ? " opens" : "") + " [" +
            m.hero->openTitle + (m.hero->workTitle.empty() ? "" : ": " + m.hero->workTitle) + "]");
        add("caption: " + m.hero->captionAccessibleName);
    }
    // Only the fields belonging to the current content are printed. A field filled in for some
    // other content would go unnoticed, since no line is made for it.
    switch (m.content) {
    case Content::none: break;
    case Content::artist:
        add("name: " + m.name + " / " + m.subtitle + (m.dotAccent ? " (accent)" : ""));
        if (m.movement) add("movement: " + *m.movement);
        add("artworks: " + link(m.artworks));
        add("timeline: " + link(m.timeline));
        if (m.summary) add("summary: " + *m.summary);
        add("section: " + m.connectionsTitle);
        for (const auto& r : m.connections) add("row " + row(r));
        break;
    case Content::connection:
    // A walk step prints through the same branch as a connection. What sets it apart in the output
    // is the data: rows with subtitles and, where the model offers it, the line leading to all
    // connections of the pair.
    case Content::walk:
        if (m.heading) add("title: " + m.heading->title + " / " + m.heading->year);
        // A block's own heading is printed in brackets after its id. The first block has none
        // because the panel's heading already carries its title and year, as eh1 does beside eh2
        // and eh3.
        for (const auto& b : m.blocks) {
            add("block " + b.connectionID + (b.heading ? " (" + b.heading->title + " / " + b.heading->year + ")" : "") +
                ": " + b.kindName + " / " + b.summary);
            if (b.artworkID) add("  artwork " + *b.artworkID + ": " + link(b.artworkLink));
            if (b.sourceURL) add("  source: " + link(b.sourceLink));
        }
        for (const auto& r : m.participants) add("row " + row(r));
        if (m.allConnections)
            add("all: " + m.allConnections->title + " -> " + m.allConnections->pair.first() + "-" +
                m.allConnections->pair.second());
        break;
    case Content::path:
        add("path: " + m.pathKind + " | " + m.from + " -> " + m.to + " | " + m.pathLength + " [" +
            m.pathAccessibleName + "]");
        if (m.walkButton) add("button: " + *m.walkButton);
        // Each painter may carry the step that leads on to the next one, so rows and steps
        // alternate. The path a, b, d prints row a, step a-b, row b, step b-d, row d, and the last
        // painter has no step after it.
        for (const auto& e : m.path) {
            add("row " + row(e.artist));
            if (e.stepAfter)
                add("step " + e.stepAfter->pair.first() + "-" + e.stepAfter->pair.second() + ": " +
                    e.stepAfter->summary + (e.stepAfter->title ? " / " + *e.stepAfter->title : ""));
        }
        break;
    }
    // The trace section is printed after the switch because it does not depend on one content:
    // artist and path panels both end with it. An empty section prints its explanation in place of
    // the row title, hint and no-match text.
    if (m.trace) {
        if (m.trace->section.isEmpty()) {
            add("trace: " + m.trace->title + " | " + m.trace->emptyText);
        } else {
            add("trace: " + m.trace->title + " | " + m.trace->rowTitle + " | " + m.trace->hint + " | " +
                m.trace->noMatches);
        }
    }
    return out;
}

// The test framework creates a new fixture object for each test, so each one starts from its own
// world.
struct DetailModelFixture : ::testing::Test {
    fixtures::GraphScreenWorld world = fixtures::makeGraphScreenWorld();

    // Builds the panel for a selection and returns its printed lines. An empty kind set means no
    // filter, not a filter that hides everything, so a test that wants no rows has to name a kind
    // the painter's links lack.
    std::vector<std::string> show(const Sel& selection, AppLanguage language, std::vector<Sel> trail = {},
                                  std::set<K> kinds = {}) const {
        ArtistGraphState state;
        state.selection = selection;
        state.trail = std::move(trail);
        // The model receives the filtered graph as well as the full one. With no kinds given the
        // two are equal, so differences between them matter only in the filter cases.
        const ArtistRelationGraph restricted = kinds.empty() ? world.graph : world.graph.restricted(kinds);
        return lines(
            ArtistGraphDetail::model(state, restricted, world.graph, world.timeline, world.catalog.get(), language));
    }
};

// One selection in one language with the complete list of lines expected. The whole list is
// compared, so an extra line fails as surely as a missing or reordered one.
struct PanelCase {
    const char* name;
    Sel selection;
    AppLanguage language;
    std::vector<std::string> expected;
};

TEST_F(DetailModelFixture, EachPanelInBothLanguages) {
    const AppLanguage en = AppLanguage::english;
    const AppLanguage ja = AppLanguage::japanese;
    // The number in a walk selection counts steps from 0. In d, j, e, h the steps are d-j, j-e and
    // e-h, so 2 selects e-h; in a, b, d the number 0 selects a-b. A path length counts steps too,
    // not painters: three painters are 2 steps apart.
    const std::vector<PanelCase> cases = {
        {"artist, English",
         Sel::artist("a"),
         en,
         {"corner: Back (hidden) | Hide details", "hero: w1 224 [View artwork: Work w1]",
          "caption: Painter A, French · 1840 – 1900", "name: Painter A / French · 1840 – 1900 (accent)",
          "movement: Impressionism", "artworks: 2 in Ovra [Show artworks by Painter A in Gallery]",
          "timeline: Timeline [See timeline]", "summary: About a", "section: Artist connections",
          "row b: Painter B / Friendship · 1870 -> a-b", "row c: Painter C / Teacher and pupil · 1871 -> a-c",
          "trace: Trace a link | Choose a painter to reach | Or Shift-click another painter on the map. | No matches"}},
        {"artist, Japanese",
         Sel::artist("a"),
         ja,
         {"corner: 戻る (hidden) | 詳細を隠す", "hero: w1 224 [作品を見る: Work w1]",
          "caption: Painter A, フランス · 1840 – 1900", "name: Painter A / フランス · 1840 – 1900 (accent)",
          "movement: 印象派", "artworks: Ovraに2作品 [Painter Aの作品をギャラリーで表示]",
          "timeline: 年表 [年表を見る]", "summary: 概要 a", "section: 画家とのつながり",
          "row b: Painter B / 交友 · 1870 -> a-b", "row c: Painter C / 師弟 · 1871 -> a-c",
          "trace: つながりをたどる | たどり着きたい画家を選ぶ | 相関図でほかの画家を "
          "Shift＋クリックしても、たどれます。 | 候補が見つかりません"}},
        // Three links between e and h: the earliest titles the hero, each
        // further one has its own heading and its own artwork link.
        {"connection, English",
         Sel::connection({"e", "h"}),
         en,
         {"corner: Back (hidden) | Hide details", "hero: w3 288 opens [View artwork: Work w3]",
          "caption: Title eh1, 1860", "title: Title eh1 / 1860", "block eh1: Shared exhibition / Summary eh1",
          "block eh2 (Title eh2 / 1875): Friendship / Summary eh2",
          "block eh3 (Title eh3 / 1890): Influence / Summary eh3", "row e: Painter E", "row h: Painter H"}},
        {"connection with a source, Japanese",
         Sel::connection({"a", "b"}),
         ja,
         {"corner: 戻る (hidden) | 詳細を隠す", "hero: w2 288 opens [作品を見る: Work w2]", "caption: 題 ab, 1870",
          "title: 題 ab / 1870", "block ab: 交友 / 要約 ab", "  source: 出典を開く [https://example.org/ab]",
          "row a: Painter A", "row b: Painter B"}},
        {"path, English",
         Sel::path({"a", "b", "d"}),
         en,
         {"corner: Back (hidden) | Hide details",
          "path: Trace a link | Painter A -> Painter D | 2 steps apart [Painter A to Painter D]",
          "button: Walk it step by step", "row a: Painter A / 1840–1900 · Impressionism",
          "step a-b: Friendship · 1870 / Title ab", "row b: Painter B / 1840–1900 · Impressionism",
          "step b-d: Rivalry · 1872 / Title bd", "row d: Painter D / 1840–1900 · Impressionism",
          "trace: Trace a link | Trace to another painter | Or Shift-click another painter on the map. | No matches"}},
        {"path, Japanese",
         Sel::path({"a", "b"}),
         ja,
         {"corner: 戻る (hidden) | 詳細を隠す",
          "path: つながりをたどる | Painter A -> Painter B | 直接つながっている [Painter AからPainter Bへ]",
          "button: 一歩ずつたどる", "row a: Painter A / 1840–1900 · 印象派", "step a-b: 交友 · 1870 / 題 ab",
          "row b: Painter B / 1840–1900 · 印象派",
          "trace: つながりをたどる | 別の画家までたどる | 相関図でほかの画家を Shift＋クリックしても、たどれます。 | "
          "候補が見つかりません"}},
        // A walk step over the pair joined three times offers all of them.
        {"walk, English",
         Sel::walk({"d", "j", "e", "h"}, 2),
         en,
         {"corner: Back (hidden) | Hide details", "hero: w3 288 opens [View artwork: Work w3]",
          "caption: Title eh1, 1860", "title: Title eh1 / 1860", "block eh1: Shared exhibition / Summary eh1",
          "row e: Painter E / Impressionism", "row h: Painter H / 1840–1900 · Impressionism",
          "all: See all 3 connections between them -> e-h"}},
        {"walk, Japanese",
         Sel::walk({"a", "b", "d"}, 0),
         ja,
         {"corner: 戻る (hidden) | 詳細を隠す", "hero: w2 288 opens [作品を見る: Work w2]", "caption: 題 ab, 1870",
          "title: 題 ab / 1870", "block ab: 交友 / 要約 ab", "  source: 出典を開く [https://example.org/ab]",
          "row a: Painter A / 1840–1900 · 印象派", "row b: Painter B / 1840–1900 · 印象派"}},
    };
    for (const PanelCase& c : cases) {
        // All cases share one comparison line, so the trace names the case in a failure message.
        // EXPECT lets the remaining cases run after a failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.selection, c.language), c.expected);
    }
}

// What changes a panel beyond its selection: the trail, the kind filter, a
// painter the catalog lacks, and no catalog at all.
TEST_F(DetailModelFixture, TrailFilterAndMissingData) {
    const AppLanguage en = AppLanguage::english;
    struct Case {
        const char* name;
        std::vector<std::string> shown;
        std::vector<std::string> expected;
    };
    // The helper above passes the world's catalog in every call, so the case without one needs its
    // own state and a direct call to the model.
    ArtistGraphState noCatalog;
    noCatalog.selection = Sel::artist("a");
    // The shown lines are computed while this list is built, before the loop compares them. Most
    // cases keep just the slice that matters, so unrelated wording is left to the test above.
    const std::vector<Case> cases = {
        {"back shows after a drill-in",
         {show(Sel::connection({"a", "b"}), en, {Sel::artist("a")}).front()},
         {"corner: Back | Hide details"}},
        // Every kind of a's lines off: no rows, nothing to trace.
        {"filtered artist",
         [&] {
             // The last two lines are the section title and the trace. Rows would be printed
             // between them, so finding them side by side proves that the filter left no rows.
             auto all = show(Sel::artist("a"), en, {}, {K::circle});
             return std::vector<std::string>(all.end() - 2, all.end());
         }(),
         {"section: Artist connections", "trace: Trace a link | No recorded link leads on from here yet."}},
        // A connection the filter hides: a gap for the corner buttons and the
        // painters alone.
        {"filtered connection",
         show(Sel::connection({"e", "h"}), en, {}, {K::rivalry}),
         {"corner: Back (hidden) | Hide details", "row e: Painter E", "row h: Painter H"}},
        // j has no profile, k no catalog entry: no accent, movement or summary.
        {"painter without a profile",
         [&] {
             // The first five lines run from the corner to the artworks link. A movement line
             // would stand between the name and the artworks, so its absence shows within this
             // slice.
             auto all = show(Sel::artist("j"), en);
             return std::vector<std::string>(all.begin(), all.begin() + 5);
         }(),
         {"corner: Back (hidden) | Hide details", "hero: gradient 52 [View artwork]",
          "caption: Painter J, French · 1840 – 1900", "name: Painter J / French · 1840 – 1900",
          "artworks: 0 in Ovra [Show artworks by Painter J in Gallery]"}},
        {"before the catalog loads",
         [&] {
             // With a null catalog the name falls back to the id and the subtitle is empty, which
             // leaves two spaces in "a /  (accent)". The slice skips the corner line and takes the
             // hero, the caption and the name.
             auto all =
                 lines(ArtistGraphDetail::model(noCatalog, world.graph, world.graph, world.timeline, nullptr, en));
             return std::vector<std::string>(all.begin() + 1, all.begin() + 4);
         }(),
         {"hero: gradient 52 [View artwork]", "caption: a", "name: a /  (accent)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown, c.expected);
    }
}

}  // namespace
}  // namespace ovra
