// The rows of a traced path in the graph's detail panel: what they read and
// in which order, in both languages, over the shipped catalog and timeline;
// how they lay out their faces, texts, connectors and chevrons; what a click
// anywhere on them selects.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arthistory/graph/ArtistGraphDetailPanel.hpp"
#include "arthistory/graph/ArtistGraphPanelRow.hpp"
#include "arthistory/graph/ArtistGraphPathArtistRow.hpp"
#include "arthistory/graph/ArtistGraphPathStepRow.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "ShippedGraph.hpp"
#include "model/ArtistGraphScreenFixture.hpp"
#include "state/AppState.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

// The panel over an application state that reads the shipped catalog (its
// Japanese names included), in one language.
struct ShippedPathPanel {
    explicit ShippedPathPanel(const char* language) {
        fixtures::useShippedResources();
        world.languages = {language};
        AppStateEnvironment e = world.environment();
        e.resources.loadCatalog = [] { return ArtworkCatalog::loadBundled(); };
        state = std::make_unique<AppState>(e, world.services());
        controller.onStateChanged = [this] { panel->rebuild(); };
        panel = std::make_unique<ArtistGraphDetailPanel>(controller, state->shownLanguage(), state->catalogs(),
                                                         state->artworkImages(), hover);
        panel->resize(ArtistGraphDetailPanel::width, 1400);
        panel->show();
    }
    ~ShippedPathPanel() {
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The process-wide face pool drops the loads it began with this
        // world's image provider before the provider goes.
        ArtistFacePool::instance().releaseCaches();
    }
    // The path's rows from top to bottom.
    std::vector<ArtistGraphPathRow*> rows() {
        QApplication::processEvents();
        auto found = panel->content()->findChildren<ArtistGraphPathRow*>();
        std::vector<ArtistGraphPathRow*> sorted(found.begin(), found.end());
        std::sort(sorted.begin(), sorted.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(panel.get(), QPoint()).y() < b->mapTo(panel.get(), QPoint()).y();
        });
        return sorted;
    }
    // Monet selected, then Rembrandt traced from him.
    void traceMonetToRembrandt() {
        controller.apply({{}, ArtistGraphSelection::artist("claude-monet"), {}});
        controller.traceTo("rembrandt-van-rijn");
    }

    fakes::World world;
    std::unique_ptr<AppState> state;
    fixtures::FakeNavigationPort port;
    ArtistGraphScreenController controller{{&ArtistGraph::graph(), &ArtHistoryTimeline::curated()}, port};
    ArtistGraphHoverModel hover;
    std::unique_ptr<ArtistGraphDetailPanel> panel;
};

// A row as read: "artist" or "step", its two texts, and what a screen reader
// is told.
std::vector<std::string> readPathRows(const std::vector<ArtistGraphPathRow*>& rows) {
    std::vector<std::string> read;
    for (auto* row : rows) {
        const QString spoken = QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
        if (auto* artist = qobject_cast<ArtistGraphPathArtistRow*>(row)) {
            read.push_back("artist | " + artist->nameLines().join(QLatin1Char(' ')).toStdString() + " | " +
                           artist->captionLine().toStdString() + " | " + spoken.toStdString());
        } else if (auto* step = qobject_cast<ArtistGraphPathStepRow*>(row)) {
            read.push_back("step | " + step->summaryLines().join(QLatin1Char(' ')).toStdString() + " | " +
                           step->titleLines().join(QLatin1Char(' ')).toStdString() + " | " + spoken.toStdString());
        }
    }
    return read;
}

TEST(ArtistGraphPathRows, ATracedPathReadsPainterStepPainterInBothLanguages) {
    struct Case {
        const char* language;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"en-US",
         {"artist | Claude Monet | 1840–1926 · Impressionism | Claude Monet, 1840–1926 · Impressionism",
          "step | Friendship · Shared circle · Shared exhibition · 1865–1894 | Manet or Monet? | "
          "Friendship · Shared circle · Shared exhibition · 1865–1894, Manet or Monet?",
          "artist | Édouard Manet | 1832–1883 · Impressionism | Édouard Manet, 1832–1883 · Impressionism",
          "step | Influence · 1865 | The painter of painters | Influence · 1865, The painter of painters",
          "artist | Diego Velázquez | 1599–1660 · Baroque | Diego Velázquez, 1599–1660 · Baroque",
          "step | Parallel paths · 1656 | Late manner in Madrid and Amsterdam | "
          "Parallel paths · 1656, Late manner in Madrid and Amsterdam",
          "artist | Rembrandt van Rijn | 1606–1669 · Baroque | Rembrandt van Rijn, 1606–1669 · Baroque"}},
        {"ja-JP",
         {"artist | クロード・モネ | 1840–1926 · 印象派 | クロード・モネ, 1840–1926 · 印象派",
          "step | 交友 · 同じグループ · 同じ展覧会 · 1865–1894 | マネか、モネか | "
          "交友 · 同じグループ · 同じ展覧会 · 1865–1894, マネか、モネか",
          "artist | エドゥアール・マネ | 1832–1883 · 印象派 | エドゥアール・マネ, 1832–1883 · 印象派",
          "step | 影響 · 1865 | 画家の中の画家 | 影響 · 1865, 画家の中の画家",
          "artist | ディエゴ・ベラスケス | 1599–1660 · バロック | ディエゴ・ベラスケス, 1599–1660 · バロック",
          "step | 対比 · 1656 | マドリードとアムステルダムの晩年様式 | "
          "対比 · 1656, マドリードとアムステルダムの晩年様式",
          "artist | レンブラント・ファン・レイン | 1606–1669 · バロック | "
          "レンブラント・ファン・レイン, 1606–1669 · バロック"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedPathPanel p(c.language);
        p.traceMonetToRembrandt();
        ASSERT_EQ(
            p.controller.state().selection,
            ArtistGraphSelection::path({"claude-monet", "edouard-manet", "diego-velazquez", "rembrandt-van-rijn"}));
        const auto rows = p.rows();
        EXPECT_EQ(readPathRows(rows), c.rows);
        for (auto* row : rows) {
            SCOPED_TRACE(row->objectName().toStdString());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->role(), QAccessible::Button);
            // A painter's row keeps to its 44 points; a step grows with its
            // wrapped kinds and years.
            if (qobject_cast<ArtistGraphPathArtistRow*>(row))
                EXPECT_EQ(row->height(), ArtistGraphPathRow::minimumHeight);
            else
                EXPECT_GE(row->height(), ArtistGraphPathRow::minimumHeight);
        }
    }
}

// The type: the name in the caption serif, its dates and movement small
// and medium, the step's kinds and years small and semibold over a medium
// title; faces and connectors in one column 4 in from the row's edge.
TEST(ArtistGraphPathRows, FacesConnectorsAndTextsStandWhereTheyBelong) {
    const QFont name = ArtistGraphPathArtistRow::nameFont();
    EXPECT_EQ(name.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(name.pixelSize(), 14);
    EXPECT_EQ(name.weight(), QFont::Normal);
    EXPECT_EQ(ArtistGraphPathArtistRow::captionFont().pixelSize(), 9);
    EXPECT_EQ(ArtistGraphPathArtistRow::captionFont().weight(), QFont::Medium);
    EXPECT_EQ(ArtistGraphPathStepRow::summaryFont().pixelSize(), 9);
    EXPECT_EQ(ArtistGraphPathStepRow::summaryFont().weight(), QFont::DemiBold);
    EXPECT_EQ(ArtistGraphPathStepRow::titleFont().pixelSize(), 11);
    EXPECT_EQ(ArtistGraphPathStepRow::titleFont().weight(), QFont::Medium);

    ShippedPathPanel p("en-US");
    p.traceMonetToRembrandt();
    const auto rows = p.rows();
    ASSERT_EQ(rows.size(), 7u);
    int previousBottom = -1;
    for (auto* row : rows) {
        SCOPED_TRACE(row->objectName().toStdString());
        const QRect frame(row->mapTo(p.panel.get(), QPoint()), row->size());
        // The rows touch, each as wide as the body inside its 16-point padding.
        EXPECT_EQ(frame.left(), 16);
        EXPECT_EQ(frame.width(), ArtistGraphDetailPanel::width - 32);
        if (previousBottom >= 0) {
            EXPECT_EQ(frame.top(), previousBottom + 1);
        }
        previousBottom = frame.bottom();
        if (auto* artist = qobject_cast<ArtistGraphPathArtistRow*>(row)) {
            // The face at 4, centred on the row; the texts 8 after it,
            // centred together on the face.
            EXPECT_EQ(artist->portrait()->geometry(), QRect(4, 6, 32, 32));
            EXPECT_EQ(artist->nameRect().left(), 44);
            EXPECT_DOUBLE_EQ(artist->captionRect().top(), artist->nameRect().bottom() + 4);
            EXPECT_NEAR((artist->nameRect().top() + artist->captionRect().bottom()) / 2, 22, 0.5);
        } else {
            auto* step = qobject_cast<ArtistGraphPathStepRow*>(row);
            ASSERT_TRUE(step);
            EXPECT_EQ(step->connector()->geometry(), QRect(4, 0, 32, step->height()));
            EXPECT_EQ(step->summaryRect().left(), 44);
            EXPECT_DOUBLE_EQ(step->titleRect().top(), step->summaryRect().bottom() + 4);
            // The chevron 4 in from the trailing edge, in the row's middle.
            EXPECT_EQ(step->chevronRect(), QRectF(step->width() - 4 - 9, (step->height() - 9) / 2.0, 9, 9));
            EXPECT_LE(step->summaryRect().right() + 16, step->chevronRect().left());
        }
    }
    // At rest the rows lay no plate: the row's empty middle is the panel's
    // own colour.
    const QImage shot = p.panel->grab().toImage();
    for (auto* row : rows) {
        const QPoint empty = row->mapTo(p.panel.get(), QPoint(row->width() - 30, 2));
        EXPECT_EQ(shot.pixel(empty), shot.pixel(QPoint(6, empty.y()))) << row->objectName().toStdString();
    }
}

// Long texts: a name keeps to two lines and the dates to one, both cut with
// an ellipsis; a step's title keeps to three lines while its kinds and years
// wrap as far as they need; the rows grow with their texts and keep their
// faces and chevrons in the middle and their connectors full height.
TEST(ArtistGraphPathRows, LongTextsKeepToTheirLinesAndTheRowsGrow) {
    const QString longName =
        QStringLiteral("Painter with a name so long that it runs over two lines of the row easily");
    const QString longCaption = QStringLiteral("1840–1926 · A movement whose name is far too long for a single line");
    ArtistGraphPathArtistRow artist(new QWidget, longName, longCaption, {});
    artist.resize(304, artist.heightForWidth(304));
    artist.show();
    ASSERT_EQ(artist.nameLines().size(), 2);
    EXPECT_TRUE(artist.nameLines().back().endsWith(QChar(0x2026)));
    EXPECT_TRUE(artist.captionLine().endsWith(QChar(0x2026)));
    EXPECT_GT(artist.height(), ArtistGraphPathRow::minimumHeight);
    EXPECT_NEAR(artist.portrait()->geometry().center().y(), artist.height() / 2.0, 1);
    EXPECT_EQ(artist.accessibleName(), longName + QStringLiteral(", ") + longCaption);

    ArtistGraphPathArtistRow bare(new QWidget, QStringLiteral("anonymous"), std::nullopt, {});
    bare.resize(304, bare.heightForWidth(304));
    bare.show();
    EXPECT_EQ(bare.height(), ArtistGraphPathRow::minimumHeight);
    EXPECT_NEAR(bare.nameRect().center().y(), 22, 0.5);
    EXPECT_EQ(bare.accessibleName(), QStringLiteral("anonymous"));

    QString longSummary;
    for (int i = 0; i < 6; ++i) longSummary += QStringLiteral("Shared exhibition · ");
    longSummary += QStringLiteral("1865–1894");
    QString longTitle;
    for (int i = 0; i < 12; ++i) longTitle += QStringLiteral("a title of many words ");
    ArtistGraphPathStepRow step(longSummary, longTitle, {});
    step.resize(304, step.heightForWidth(304));
    step.show();
    EXPECT_GE(step.summaryLines().size(), 3);
    // Every word of the summary is drawn, none cut.
    EXPECT_EQ(step.summaryLines().join(QString()).remove(QLatin1Char(' ')),
              QString(longSummary).remove(QLatin1Char(' ')));
    ASSERT_EQ(step.titleLines().size(), 3);
    EXPECT_TRUE(step.titleLines().back().endsWith(QChar(0x2026)));
    EXPECT_DOUBLE_EQ(step.summaryRect().top(), 8);
    EXPECT_EQ(step.height(), static_cast<int>(std::ceil(step.titleRect().bottom() + 8)));
    EXPECT_EQ(step.connector()->geometry(), QRect(4, 0, 32, step.height()));
    EXPECT_DOUBLE_EQ(step.chevronRect().center().y(), step.height() / 2.0);

    // A step whose connection is unknown shows its kinds and years alone.
    ArtistGraphPathStepRow untitled(QStringLiteral("Influence · 1865"), std::nullopt, {});
    untitled.resize(304, untitled.heightForWidth(304));
    untitled.show();
    EXPECT_EQ(untitled.height(), ArtistGraphPathRow::minimumHeight);
    EXPECT_TRUE(untitled.titleLines().isEmpty());
    EXPECT_EQ(untitled.accessibleName(), QStringLiteral("Influence · 1865"));
}

// A click anywhere on a painter's row selects the painter, anywhere on a
// step (its connector and chevron included) selects the connection; each
// keeps the path on the trail.
TEST(ArtistGraphPathRows, ClicksAnywhereOnARowSelectItsPainterOrConnection) {
    ShippedPathPanel p("en-US");
    p.traceMonetToRembrandt();
    const ArtistGraphSelection path = *p.controller.state().selection;
    struct Case {
        std::string row;
        int x;  // from the leading edge; negative: from the trailing edge
        ArtistGraphSelection selects;
    };
    const auto monetManet = ArtistRelationGraph::Pair("claude-monet", "edouard-manet");
    for (const Case& c : {
             Case{"graph.detail.path.artist.edouard-manet", 20, ArtistGraphSelection::artist("edouard-manet")},
             Case{"graph.detail.path.artist.edouard-manet", -6, ArtistGraphSelection::artist("edouard-manet")},
             Case{"graph.detail.path.artist.rembrandt-van-rijn", 150,
                  ArtistGraphSelection::artist("rembrandt-van-rijn")},
             Case{"graph.detail.path.step.claude-monet-edouard-manet", 20,
                  ArtistGraphSelection::connection(monetManet)},
             Case{"graph.detail.path.step.claude-monet-edouard-manet", -8,
                  ArtistGraphSelection::connection(monetManet)},
         }) {
        SCOPED_TRACE(c.row + " at " + std::to_string(c.x));
        p.rows();
        auto* row = p.panel->findChild<ArtistGraphPathRow*>(QString::fromStdString(c.row));
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(c.x >= 0 ? c.x : row->width() + c.x, row->height() / 2));
        EXPECT_EQ(p.controller.state().selection, c.selects);
        ASSERT_FALSE(p.controller.state().trail.empty());
        EXPECT_EQ(p.controller.state().trail.back(), path);
        p.controller.goBack();
        EXPECT_EQ(p.controller.state().selection, path);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The captions under the hero pictures stand 16 in from the panel's edge, in
// line with the body below them (the artist's name after its 9-point dot and
// 8 points of spacing).
TEST(ArtistGraphPathRows, HeroCaptionsLineUpWithTheBody) {
    ShippedPathPanel p("en-US");
    struct Case {
        ArtistGraphSelection selection;
        const char* text;
        int left;
    };
    const auto monetManet = ArtistRelationGraph::Pair("claude-monet", "edouard-manet");
    for (const Case& c : {
             Case{ArtistGraphSelection::artist("claude-monet"), "graph.detail.name", 16 + 9 + 8},
             Case{ArtistGraphSelection::artist("claude-monet"), "graph.detail.summary", 16},
             Case{ArtistGraphSelection::connection(monetManet), "graph.detail.title", 16},
             Case{ArtistGraphSelection::walk({"claude-monet", "edouard-manet"}, 0), "graph.detail.title", 16},
         }) {
        SCOPED_TRACE(c.text);
        p.controller.apply({{}, c.selection, {}});
        QApplication::processEvents();
        auto* label = p.panel->content()->findChild<QWidget*>(QString::fromLatin1(c.text));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->mapTo(p.panel.get(), QPoint()).x(), c.left);
    }
}

}  // namespace
}  // namespace ovra
