#pragma once
// What the timeline screen's model needs of the application: the requests
// other screens leave for it, the requests it leaves for them, and the
// artwork detail. The window's binding implements it over the application
// state; tests record the calls.

#include <optional>
#include <string>

#include "state/NavigationRequests.hpp"

namespace ovra {

class TimelineHost {
public:
    virtual ~TimelineHost() = default;

    virtual std::optional<std::string> pendingTimelineArtistID() const = 0;
    virtual void clearPendingTimelineArtistID() = 0;
    virtual std::optional<ArtHistoryViewRequest> pendingArtHistoryViewRequest() const = 0;
    virtual void clearPendingArtHistoryViewRequest() = 0;

    virtual void requestArtHistoryView(const ArtHistoryViewRequest& request) = 0;
    virtual void requestGraphArtist(const std::string& artistID) = 0;
    virtual void requestGalleryArtist(const std::string& artistID) = 0;
    // Opens an artwork of the catalog in use, stepping through the artist's
    // artworks; nothing when the catalog no longer holds it.
    virtual void showArtwork(const std::string& artworkID, const std::string& listArtistID) = 0;
};

}  // namespace ovra
