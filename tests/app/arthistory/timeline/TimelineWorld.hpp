/*
 * Builds the app world for timeline tests: a curated bundle, a small fake catalog and an open main
 * window. The constructor fills the catalog and turns on reduced motion before it starts the app
 * and opens the window, so both come up with that data. A test then calls showTimeline(), which
 * selects the tab and polls screen() until the screen is visible and active.
 */
#pragma once

#include <gtest/gtest.h>

#include "detail/DetailTestWorld.hpp"
#include "CuratedTimelineBundle.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "mainwindow/TabStack.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"

namespace ovra::fixtures {

// A catalog with Monet (three artworks, one the event artwork of the
// timeline's "Impression, Sunrise", and `moreMonetArtworks` more, the last
// of them sensitive) and Renoir.
struct TimelineWorld : detailtest::DetailWorld {
    OvraCoreResources::ScopedOverride bundle = fixtures::curatedTimelineBundle();
    explicit TimelineWorld(int moreMonetArtworks = 0, bool catalogMissing = false) {
        world.catalogMissing = catalogMissing;
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        Artist monet;
        monet.id = "claude-monet";
        monet.name = "Claude Monet";
        monet.nationality = "French";
        monet.birthDate = DayDate{1840, 11, 14};
        monet.deathDate = DayDate{1926, 12, 5};
        // Copied from Monet, so Renoir keeps the same nationality and life dates; only the id and
        // the name differ.
        Artist renoir = monet;
        renoir.id = "pierre-auguste-renoir";
        renoir.name = "Pierre-Auguste Renoir";
        world.artists = {monet, renoir};
        world.artworks.clear();
        for (const char* id : {"impression-sunrise", "monet-2", "monet-3"}) {
            Artwork a = fakes::artwork(id);
            a.artistId = "claude-monet";
            world.artworks.push_back(a);
        }
        for (int i = 0; i < moreMonetArtworks; ++i) {
            Artwork a = fakes::artwork("monet-more-" + std::to_string(i), i + 1 == moreMonetArtworks);
            a.artistId = "claude-monet";
            world.artworks.push_back(a);
        }
        Artwork r = fakes::artwork("renoir-1");
        r.artistId = "pierre-auguste-renoir";
        world.artworks.push_back(r);
        start();
        openWindow();
    }
    // UiTheme is a singleton, so the reduced motion set in the constructor would otherwise leak
    // into the next test.
    ~TimelineWorld() { UiTheme::instance().platform().setValues({}); }

    TimelineScreen* screen() const {
        return qobject_cast<TimelineScreen*>(window->tabStack()->screen(MainWindowTab::timeline));
    }
    void showTimeline() {
        window->navigator().setSelectedTab(MainWindowTab::timeline);
        // A fatal failure leaves only this function; the calling test goes on.
        ASSERT_TRUE(waitFor([&] { return screen() && screen()->isVisible() && screen()->isActive(); }));
        settle();
    }
};

}  // namespace ovra::fixtures
