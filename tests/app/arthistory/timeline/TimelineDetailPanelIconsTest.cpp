// The timeline's side panel draws only symbols the icon table has: panels
// for artists, events, connections and every chapter of the curated
// timeline are built while the icon table's complaints are collected.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include "CuratedTimelineBundle.hpp"
#include "QuietTimelineHost.hpp"
#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/timeline/TimelineDetailPanel.hpp"
#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {
namespace {

// Builds the detail panel for selected artists, events, connections and chapters, and fails if any
// build or paint logs a message naming IconRegistry. A Qt message handler is a plain function
// without captures, so it reaches the test's list through these two file-level pointers. The test
// installs the handler, lets each selection flow from the screen model into the panel in both
// languages, checks the list, and finally restores the earlier handler.
QStringList* complaints = nullptr;
QtMessageHandler previousHandler = nullptr;

void collectIconComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (complaints && message.contains(QStringLiteral("IconRegistry"))) complaints->append(message);
    // Messages are still passed on, so collecting does not silence the log.
    if (previousHandler) previousHandler(type, context, message);
}

using NoHost = fixtures::QuietTimelineHost;

TEST(TimelineDetailPanelIcons, EveryKindOfPanelFindsItsSymbols) {
    // Held by name for the whole test: the override is scoped, and it has to be in place before
    // the timeline and editorial tables are read.
    const auto bundle = fixtures::curatedTimelineBundle();
    const ArtHistoryTimeline timeline = ArtHistoryTimeline::curated();
    const auto& editorial = ArtHistoryTimelineEditorial::tables();
    ASSERT_FALSE(timeline.profiles().empty());
    ASSERT_FALSE(timeline.events().empty());
    ASSERT_FALSE(timeline.connections().empty());
    ASSERT_FALSE(editorial.chapterCatalog().empty());

    // Every profile's artist with its life years, so that the artist panels
    // carry their full set of sections.
    std::vector<Artist> artists;
    for (const auto& profile : timeline.profiles()) {
        Artist artist;
        artist.id = profile->artistID;
        artist.name = profile->artistID;
        artist.birthDate = DayDate{1840, 1, 1};
        artist.deathDate = DayDate{1900, 1, 1};
        artists.push_back(std::move(artist));
    }
    const auto catalog = ArtworkCatalog::make({}, std::move(artists), {});
    NoHost host;
    // The projection callback captures the timeline and catalog by reference, so both are declared
    // before the model and outlive it.
    TimelineScreenModel model(timeline, editorial, host, [&](const ArtHistoryTimelineFilter& filter) {
        return TimelineScale::makeTimelineProjection(timeline, filter, *catalog);
    });
    model.setActive(true);
    model.appear();

    QStringList collected;
    complaints = &collected;
    previousHandler = qInstallMessageHandler(collectIconComplaints);
    TimelineDetailPanel panel({}, nullptr);
    panel.resize(336, 744);
    panel.show();
    int panels = 0;
    const auto present = [&](const std::string& what) {
        for (AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
            panel.present(TimelineDetailModel::make({model.state(), timeline, editorial, *catalog, language,
                                                     [](const std::string&) { return true; }}),
                          language, 1);
            // Grabbing paints the panel at once, without an event loop, so symbols looked up only
            // while painting are reached too.
            panel.grab();
            ++panels;
        }
        // An expectation, not an assertion: the run goes on to the remaining panels and to the
        // restoring of the handler.
        EXPECT_TRUE(collected.isEmpty()) << what << ": " << collected.join(QStringLiteral("; ")).toStdString();
        // Emptied so that a complaint is reported only under the selection that caused it.
        collected.clear();
    };
    // At most three of a kind: a timeline with two profiles gives two, one with fifty gives three.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, timeline.profiles().size()); ++i) {
        model.selectArtist(timeline.profiles()[i]->artistID, ArtHistoryTimelineSelectionOrigin::canvasRow);
        present("artist " + timeline.profiles()[i]->artistID);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(3, timeline.events().size()); ++i) {
        model.selectEvent(timeline.events()[i]->id);
        present("event " + timeline.events()[i]->id);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(3, timeline.connections().size()); ++i) {
        model.selectConnection(timeline.connections()[i]->id);
        present("connection " + timeline.connections()[i]->id);
    }
    for (const auto& chapter : editorial.chapterCatalog()) {
        model.selectChapter(chapter.id);
        present("chapter " + chapter.id);
    }
    qInstallMessageHandler(previousHandler);
    // Cleared after the handler is removed, because the list it points to is local to this test.
    complaints = nullptr;
    // Guards against passing without having presented anything.
    EXPECT_GT(panels, 0);
    EXPECT_GT(panel.builds(), 0);
}

}  // namespace
}  // namespace ovra
