// The artist filter's popover: the choices worked out once and matched by
// their folded names exactly as the timeline matches them, and the painted
// list in the real screen: height by the number of matches, "No matches",
// toggling by pointer, keys and accessibility while the popover stays open,
// and a fresh query on each opening.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "../../../core/arthistory/TimelineTestSupport.hpp"
#include "detail/DetailTestWorld.hpp"
#include "CuratedTimelineBundle.hpp"
#include "TimelineWorld.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/timeline/TimelineArtistFilterList.hpp"
#include "arthistory/timeline/TimelineArtistFilterRows.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "arthistory/timeline/model/TimelineArtistChoices.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "mainwindow/TabStack.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using fixtures::waitFor;

TEST(TimelineArtistChoices, MatchAsTheTimelineDoes) {
    using Region = ArtHistoryTimelineRegion;
    const ArtHistoryTimeline timeline(
        YearRange{1400, 1950},
        {fixtures::profile("monet", Movement::impressionism), fixtures::profile("renoir", Movement::impressionism),
         fixtures::profile("vigee", Movement::rococo),
         fixtures::profile("hokusai", Movement::japanesePainting, {Region::eastAsia}),
         fixtures::profile("nameless", Movement::impressionism)},
        {}, {});
    // "nameless" has no name of its own: its id stands in.
    const std::unordered_map<std::string, std::string> names = {{"monet", "Claude Monet"},
                                                                {"renoir", "Pierre-Auguste Renoir"},
                                                                {"vigee", "ÉLISABETH Vigée Le Brun"},
                                                                {"hokusai", "葛飾北斎"}};
    const std::vector<std::string> ranked = {"renoir", "unknown", "hokusai"};
    ArtHistoryTimelineFilter impressionism;
    impressionism.movement = Movement::impressionism;
    const struct {
        ArtHistoryTimelineFilter filter;
        std::vector<std::string> queries;
    } cases[] = {
        {ArtHistoryTimelineFilter::empty(),
         {"", "   ", " MON\n", "e", "É", "élisabeth", "vigée", "VIGÉE LE", "北斎", "less", "zzz", "a-a"}},
        {impressionism, {"", "e", "renoir", "北斎", "NAME"}},
    };
    for (const auto& c : cases) {
        const TimelineArtistChoices choices(timeline, c.filter, ranked, names);
        for (const auto& query : c.queries) {
            std::vector<std::string> expected, got;
            for (const auto& p : timeline.artistChoices(c.filter, query, ranked, names)) expected.push_back(p.artistID);
            for (const auto i : choices.matching(query)) got.push_back(choices.all()[i].artistID);
            EXPECT_EQ(got, expected) << "query \"" << query << "\"";
        }
    }
    // Each artist once, where it is first ranked; its name as shown.
    const TimelineArtistChoices twice(timeline, ArtHistoryTimelineFilter::empty(), {"vigee", "monet", "vigee"}, names);
    std::vector<std::string> ids;
    for (const auto& choice : twice.all()) ids.push_back(choice.artistID);
    EXPECT_EQ(ids, (std::vector<std::string>{"vigee", "monet", "renoir", "hokusai", "nameless"}));
    EXPECT_EQ(twice.all()[0].name, "ÉLISABETH Vigée Le Brun");
    EXPECT_EQ(twice.all()[4].name, "nameless");
}

// The real screen over the shipped timeline, with Monet and Renoir in the
// catalog (every other artist shows its id), showing the timeline.
struct ArtistPopoverWorld : fixtures::TimelineWorld {
    ArtistPopoverWorld() { showTimeline(); }

    ArtHistoryFilterPill* pill() const {
        return screen()->findChild<ArtHistoryFilterPill*>(QStringLiteral("timeline.filter.artist"));
    }
    TimelineArtistFilterList* open() {
        pill()->setPresented(true);
        settle();
        return qobject_cast<TimelineArtistFilterList*>(pill()->popoverContent());
    }
    PopoverHost* popovers() const { return window->findChild<PopoverHost*>(); }
    QWidget* frame() const { return window->findChild<QWidget*>(QStringLiteral("popover.frame")); }
    const std::set<std::string>& chosen() const { return screen()->model()->state().filter().artistIDs; }
    static int rowOf(const TimelineArtistFilterRows* rows, const std::string& id) {
        for (int i = 0; i < rows->shownCount(); ++i)
            if (rows->shownChoice(i).artistID == id) return i;
        return -1;
    }
};

TEST(TimelineArtistFilterList, QueryHeightAndNoMatches) {
    ArtistPopoverWorld w;
    TimelineArtistFilterList* list = w.open();
    ASSERT_NE(list, nullptr);
    TimelineArtistFilterRows* rows = list->rows();
    const int everyone = int(w.screen()->model()->timeline().profiles().size());
    EXPECT_EQ(list->shownRows(), everyone);
    // The ranked artists of the catalog lead.
    EXPECT_EQ(rows->shownChoice(0).artistID, "claude-monet");
    EXPECT_EQ(rows->height(), 320) << "never taller than 320";
    EXPECT_TRUE(list->findChildren<ArtHistoryFilterRow*>().isEmpty()) << "rows are painted, not widgets";
    const int tallFrame = w.frame()->height();

    // The height follows the matches (32 a row, 4 apart, 8 of padding), and
    // the popover follows the list.
    const struct {
        const char* query;
        std::vector<std::string> shown;
        int height;
    } cases[] = {
        {"  MONET ", {"claude-monet"}, 48},
        {"pierre-auguste", {"pierre-auguste-renoir"}, 48},
        {"no artist is called this", {}, 48},
    };
    for (const auto& c : cases) {
        list->searchField()->setText(QString::fromUtf8(c.query));
        w.settle();
        std::vector<std::string> shown;
        for (int i = 0; i < rows->shownCount(); ++i) shown.push_back(rows->shownChoice(i).artistID);
        EXPECT_EQ(shown, c.shown) << c.query;
        EXPECT_EQ(rows->height(), c.height) << c.query;
        EXPECT_EQ(list->showsEmptyRow(), c.shown.empty()) << c.query;
        EXPECT_EQ(w.screen()->model()->state().artistQuery, c.query);
        EXPECT_LT(w.frame()->height(), tallFrame - 200) << c.query;
    }
    EXPECT_EQ(TimelineArtistFilterRows::heightFor(8), 300);
    EXPECT_EQ(TimelineArtistFilterRows::heightFor(9), 320);
    EXPECT_EQ(TimelineArtistFilterRows::heightFor(2), 84);

    // Reopened: the query starts empty and every artist shows again.
    w.pill()->setPresented(false);
    w.settle();
    list = w.open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->searchField()->text().isEmpty());
    EXPECT_EQ(w.screen()->model()->state().artistQuery, "");
    EXPECT_EQ(list->shownRows(), everyone);
    EXPECT_FALSE(list->showsEmptyRow());
}

// A language change while the popover is open: the same popover stays, with
// its query, its matches and the filter's query; the prompt and "No
// matches" follow.
TEST(TimelineArtistFilterList, ALanguageChangeKeepsTheOpenPopoverAndItsQuery) {
    ArtistPopoverWorld w;
    TimelineArtistFilterList* list = w.open();
    ASSERT_NE(list, nullptr);
    list->searchField()->setText(QStringLiteral("MONET"));
    w.settle();
    ASSERT_EQ(list->shownRows(), 1);

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    w.settle();
    ASSERT_EQ(w.pill()->popoverContent(), list) << "the popover stays open";
    EXPECT_TRUE(w.popovers()->isOpen(list));
    EXPECT_EQ(list->searchField()->text(), QStringLiteral("MONET"));
    EXPECT_EQ(list->searchField()->placeholderText(), QStringLiteral("画家を検索"));
    ASSERT_EQ(list->shownRows(), 1);
    EXPECT_EQ(list->rows()->shownChoice(0).artistID, "claude-monet");
    EXPECT_EQ(w.screen()->model()->state().artistQuery, "MONET");

    list->searchField()->setText(QStringLiteral("no artist is called this"));
    w.settle();
    ASSERT_TRUE(list->showsEmptyRow());
    const auto* empty = list->findChild<ArtHistoryFilterEmptyRow*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("候補が見つかりません"));
}

TEST(TimelineArtistFilterList, PointerKeysAndAccessibilityToggleWhileItStaysOpen) {
    ArtistPopoverWorld w;
    TimelineArtistFilterList* list = w.open();
    ASSERT_NE(list, nullptr);
    TimelineArtistFilterRows* rows = list->rows();

    // A click on a row picks the artist; the popover stays and the row shows
    // its checkmark; a second click takes it out again.
    const int renoir = ArtistPopoverWorld::rowOf(rows, "pierre-auguste-renoir");
    ASSERT_GE(renoir, 0);
    rows->reveal(renoir);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(renoir).center());
    w.settle();
    EXPECT_EQ(w.chosen(), (std::set<std::string>{"pierre-auguste-renoir"}));
    EXPECT_EQ(rows->selectionAmount(renoir), 1);
    EXPECT_TRUE(w.popovers()->isOpen(list));
    EXPECT_TRUE(w.pill()->isActive());
    // A press on one row and a release on another is no click.
    const int monet = ArtistPopoverWorld::rowOf(rows, "claude-monet");
    rows->reveal(monet);
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(monet).center());
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(monet).center() + QPoint(0, 36));
    EXPECT_EQ(w.chosen(), (std::set<std::string>{"pierre-auguste-renoir"}));

    // Keys: the list is the next stop after the search field; the arrows
    // move, Space picks, End reaches the last row (scrolled into view).
    list->searchField()->setFocus();
    QTest::keyClick(list->searchField(), Qt::Key_Tab);
    ASSERT_TRUE(waitFor([&] { return rows->hasFocus(); }));
    EXPECT_EQ(rows->currentRow(), 0);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(w.chosen(), (std::set<std::string>{"claude-monet", "pierre-auguste-renoir"}));
    QTest::keyClick(rows, Qt::Key_End);
    const int last = rows->shownCount() - 1;
    EXPECT_EQ(rows->currentRow(), last);
    EXPECT_TRUE(rows->viewport()->rect().contains(rows->rowRect(last)));
    QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Return);
    const std::string beforeLast = rows->shownChoice(last - 1).artistID;
    EXPECT_TRUE(w.chosen().count(beforeLast));
    EXPECT_TRUE(w.popovers()->isOpen(list));

    // Screen readers: one checkable button per shown row, named after the
    // artist, with its identifier; pressing it toggles.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->childCount(), rows->shownCount());
    QAccessibleInterface* first = iface->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Claude Monet"));
    EXPECT_EQ(first->text(QAccessible::UserText), QStringLiteral("timeline.filter.artist.claude-monet"));
    EXPECT_TRUE(first->state().checkable);
    EXPECT_TRUE(first->state().checked);
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(w.chosen().count("claude-monet"));
    EXPECT_FALSE(first->state().checked);
    // A query narrows the children; the same artist keeps its interface.
    list->searchField()->setText(QStringLiteral("monet"));
    EXPECT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0), first);
    EXPECT_EQ(iface->indexOfChild(first), 0);
}

}  // namespace
}  // namespace ovra
