#pragma once
// What the application state takes from its surroundings: the calendar and
// clock, the screen wallpapers are chosen for, the system's preferred
// languages, a random generator, delayed calls and the bundled resources.
// Tests hand in their own; the program uses live().

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "content/ArtworkRelationCatalog.hpp"
#include "wallpaper/Calendar.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra {

// Runs `action` once after `delay` on the GUI thread; the returned function
// cancels it (harmless after it ran).
using DelayedCall = std::function<std::function<void()>(std::chrono::milliseconds delay, std::function<void()> action)>;

// Runs `work` on some thread other than the GUI thread, without waiting.
using BackgroundWork = std::function<void(std::function<void()> work)>;

// The bundled catalogs; each loader throws when its resource is missing or
// cannot be decoded.
struct AppStateResources {
    std::function<std::shared_ptr<const ArtworkCatalog>()> loadCatalog;
    std::function<std::shared_ptr<const ArtworkHighlightCatalog>()> loadHighlights;
    std::function<std::shared_ptr<const ArtworkRelationCatalog>()> loadRelations;
    // Checks the contexts against the artworks of the loaded catalog, which
    // it does not read again.
    std::function<std::shared_ptr<const ArtworkContextCatalog>(const ArtworkCatalog& catalog)> loadContexts;
    std::function<std::shared_ptr<const ArtworkAttributeGuideCatalog>()> loadAttributeGuides;

    static AppStateResources bundled();
};

struct AppStateEnvironment {
    std::shared_ptr<const Calendar> calendar;
    std::function<Instant()> dateProvider;
    std::function<ScreenProfile()> screenProfileProvider;
    // The system's preferred language tags, most preferred first.
    std::function<std::vector<std::string>()> preferredLanguages;
    std::shared_ptr<std::mt19937_64> random;
    DelayedCall delayedCall;
    // Where the state builds catalog indexes ahead of use; when empty, the
    // process-wide thread pool.
    BackgroundWork backgroundWork;
    AppStateResources resources;

    // The process-wide environment, built on first use.
    static const AppStateEnvironment& live();
};

// The calendar of the system's time zone. A zone the calendar library does
// not know falls back to the zone's present fixed offset ("GMT+09:00"),
// then to UTC; this never throws.
std::shared_ptr<const Calendar> systemCalendar();
std::shared_ptr<const Calendar> calendarForZone(const std::string& zoneId, int offsetFromUtcSeconds);

// The live delayed call: a single-shot timer on the GUI thread.
DelayedCall timerDelayedCall();

}  // namespace ovra
