// The artist picker inside a popover: every row fits the list's width, and a
// long name stops well clear of the row's count (ending in an ellipsis when
// it has to), in both languages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <cstdlib>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

// The texts for one language: the long name is used once as it is and once doubled, and the count
// is shown on each of the rows.
struct PickerCase {
    AppLanguage language;
    std::string longName;
    std::string count;
};

// Holds no state of its own; it exists to carry the parameter into the test.
class ArtistGraphArtistPickerRows : public ::testing::TestWithParam<PickerCase> {};

// Checks each row twice: by geometry against the scroll area's viewport, then by pixels, looking
// for a wide enough blank stretch between title and count in a picture of the row.
TEST_P(ArtistGraphArtistPickerRows, EveryRowFitsTheListAndKeepsItsCountInView) {
    const PickerCase& c = GetParam();
    QWidget window;
    window.resize(900, 700);
    auto* host = new PopoverHost(&window);
    host->setGeometry(window.rect());
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(600, 300, 200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Three lengths of title: a short one, the long one, and the long one written twice, which
    // presses hardest against the count.
    std::vector<std::string> ids = {"short", "long", "other"};
    std::unordered_map<std::string, std::string> names = {
        {"short", "Monet"}, {"long", c.longName}, {"other", c.longName + c.longName}};
    std::map<std::string, std::string> details = {{"short", c.count}, {"long", c.count}, {"other", c.count}};
    auto* picker = new ArtistGraphArtistPicker(ids, names, details, std::nullopt, QStringLiteral("none"), c.language,
                                               [](const std::string&) {});
    host->open(picker, anchor, {}, PopoverPlacement::leading);
    // Pending layout and show events are handled before anything is measured.
    QApplication::processEvents();
    auto* scroll = picker->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const auto rows = picker->findChildren<ArtHistoryFilterRow*>();
    // findChildren returns hidden children too, so this counts the rows that exist, not only those
    // in view.
    ASSERT_EQ(rows.size(), 3);
    const QWidget* viewport = scroll->viewport();
    for (auto* row : rows) {
        SCOPED_TRACE(row->accessibleName().toStdString());
        // The row's place is mapped into the viewport's coordinates. QRect::right() is left +
        // width - 1, so a row of 300 at 0 ends at 299 and just fits a viewport 300 wide.
        const QRect inViewport(row->mapTo(viewport, QPoint(0, 0)), row->size());
        EXPECT_GE(inViewport.left(), 0);
        EXPECT_LE(inViewport.right(), viewport->width() - 1) << "the row runs past the list's edge";
        // Columns with ink: the title's last one and the count's first one
        // lie at least the stack's spacing, the spacer and the spacing again
        // apart, less a little for the glyphs' own side bearings.
        const QImage image = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // One pixel near the left edge at half height stands for the background, so no glyph may
        // reach that spot.
        const QRgb ground = image.pixel(2, image.height() / 2);
        std::vector<bool> ink(static_cast<std::size_t>(image.width()));
        // A column has ink if any pixel in it differs from the background by more than 40 grey
        // levels. The top and bottom four pixel rows are left out, so a mark confined to them does
        // not count.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 4; y < image.height() - 4; ++y)
                if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 40) ink[static_cast<std::size_t>(x)] = true;
        // Only blanks between two inked columns count. With 10 blank, 5 inked, 30 blank, 4 inked
        // and 8 blank columns the result is 30: the first 10 are dropped because no ink was seen
        // yet, the last 8 because none follows.
        int widestGap = 0;
        int gap = 0;
        bool seenInk = false;
        for (bool column : ink) {
            if (column) {
                if (seenInk) widestGap = std::max(widestGap, gap);
                seenInk = true;
                gap = 0;
            } else {
                ++gap;
            }
        }
        // The picture is in device pixels, so the limit scales with the ratio: 22 columns at 1, 44
        // at 2. A row with no blank between its inked columns gives 0 and fails as well.
        EXPECT_GE(widestGap, 22 * row->devicePixelRatio()) << "the title runs up to the count";
    }
}

INSTANTIATE_TEST_SUITE_P(, ArtistGraphArtistPickerRows,
                         ::testing::Values(PickerCase{AppLanguage::japanese, "カスパー・ダーヴィト・フリードリヒ",
                                                      "2歩"},
                                           PickerCase{AppLanguage::english, "Henri de Toulouse-Lautrec", "12 steps"}),
                         [](const auto& info) {
                             // The language alone names the test, and gtest needs unique names
                             // within a suite, so a second case in the same language would need
                             // another name here.
                             return std::string(info.param.language == AppLanguage::japanese ? "japanese" : "english");
                         });

// Return in the search field picks the only match, or the row that has the
// keyboard focus; with several matches and none focused it picks nothing.
TEST(ArtistGraphArtistPicker, ReturnPicksTheHighlightedOrOnlyMatch) {
    QWidget window;
    window.resize(600, 500);
    // Never cleared between the steps, so each check compares the whole history of picks.
    std::vector<std::string> picked;
    auto* picker = new ArtistGraphArtistPicker(
        {"monet", "manet", "degas"}, {{"monet", "Claude Monet"}, {"manet", "Édouard Manet"}, {"degas", "Edgar Degas"}},
        {}, std::nullopt, QStringLiteral("none"), AppLanguage::english,
        [&picked](const std::string& id) { picked.push_back(id); }, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    picker->setFocus();
    // The letter occurs in "Claude Monet" and "Édouard Manet" but not in "Edgar Degas", so at
    // least two rows remain.
    QTest::keyClicks(picker->searchField(), QStringLiteral("m"));
    ASSERT_GE(picker->shownArtistIDs().size(), 2u);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_TRUE(picked.empty()) << "several matches and none highlighted";

    // Added to the "m" already in the field, this makes "monet", which leaves one match although
    // the name has a capital M.
    QTest::keyClicks(picker->searchField(), QStringLiteral("onet"));
    ASSERT_EQ(picker->shownArtistIDs(), std::vector<std::string>{"monet"});
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::string>{"monet"});

    // Emptying the query brings the row of degas back; events are processed before it is looked
    // up.
    picker->searchField()->clear();
    QApplication::processEvents();
    auto* degas = picker->findChild<ArtHistoryFilterRow*>(QStringLiteral("graph.picker.artist.degas"));
    ASSERT_TRUE(degas);
    degas->setFocusPolicy(Qt::StrongFocus);
    degas->setFocus();
    // Sent to the focused row itself, and with Key_Enter where the steps above used Key_Return.
    // The empty query singles out nobody, so the pick has to come from the row.
    QTest::keyClick(degas, Qt::Key_Enter);
    EXPECT_EQ(picked, (std::vector<std::string>{"monet", "degas"}));
}

// A language change while the picker is open: the query stays and is
// matched against the names in the new language; the rows, "No matches"
// and the field's prompt follow.
TEST(ArtistGraphArtistPicker, ANewLanguageKeepsTheQueryAndMatchesTheNewNames) {
    QWidget window;
    window.resize(600, 500);
    auto* picker = new ArtistGraphArtistPicker(
        {"monet", "hokusai"}, {{"monet", "Claude Monet"}, {"hokusai", "Katsushika Hokusai"}}, {}, std::nullopt,
        QStringLiteral("No matches"), AppLanguage::english, [](const std::string&) {}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    picker->searchField()->setText(QStringLiteral("北斎"));
    QApplication::processEvents();
    // Neither English name contains these characters.
    EXPECT_TRUE(picker->shownArtistIDs().empty());

    // The new names, the new empty text and the language arrive together; the ids stay those given
    // to the constructor.
    picker->setLanguage({{"monet", "クロード・モネ"}, {"hokusai", "葛飾北斎"}}, QStringLiteral("候補が見つかりません"),
                        AppLanguage::japanese);
    QApplication::processEvents();
    EXPECT_EQ(picker->searchField()->text(), QStringLiteral("北斎"));
    // The query is the end of 葛飾北斎, so a match need not start the name; the other name does not
    // contain it.
    EXPECT_EQ(picker->shownArtistIDs(), std::vector<std::string>{"hokusai"});
    // Looked up after the change, so the check does not depend on a row from before it.
    auto* row = picker->findChild<ArtHistoryFilterRow*>(QStringLiteral("graph.picker.artist.hokusai"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessibleName(), QStringLiteral("葛飾北斎"));
    EXPECT_EQ(picker->searchField()->placeholderText(), QStringLiteral("画家を検索"));

    picker->searchField()->setText(QStringLiteral("Monet"));
    QApplication::processEvents();
    EXPECT_TRUE(picker->shownArtistIDs().empty()) << "the English name is gone";
    const auto empty = picker->findChildren<ArtHistoryFilterEmptyRow*>();
    // Hidden children are found too, so an English "No matches" row left over from the first query
    // would make this two.
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.front()->text(), QStringLiteral("候補が見つかりません"));
}

}  // namespace
}  // namespace ovra
