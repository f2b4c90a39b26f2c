// Reading the timeline file from the core resource bundle.

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "catalog/CatalogError.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/File.hpp"

namespace ovra {

ArtHistoryTimelineDocument ArtHistoryTimelineDocument::loadBundled() { return load(*OvraCoreResources::bundle()); }

ArtHistoryTimelineDocument ArtHistoryTimelineDocument::load(const ResourceBundle& bundle) {
    const auto file = bundle.url("art-history-timeline", "json");
    if (!file) throw CatalogError::resourceNotFound("art-history-timeline.json");
    return decode(readFile(*file));
}

}  // namespace ovra
