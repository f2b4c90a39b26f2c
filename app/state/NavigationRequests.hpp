#pragma once
// The values one screen hands to another through the application state, and
// the state of the artwork detail overlay.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkHandle.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"
#include "state/MainWindowTab.hpp"

namespace ovra {

// Artworks kept across calls: each handle keeps its catalog alive, so a list
// stays readable after the catalog is replaced.
using ArtworkHandles = std::vector<ArtworkHandle>;

// Two handles of equal artworks (the same one, or equal in every field).
bool sameArtwork(const ArtworkHandle& a, const ArtworkHandle& b);
bool sameArtworks(const ArtworkHandles& a, const ArtworkHandles& b);
// The catalog's handle of `artwork` when the catalog holds it as it is;
// otherwise a handle of its own copy.
ArtworkHandle artworkHandleIn(const ArtworkCatalog* catalog, const Artwork& artwork);

// What the detail overlay shows: none selected means no detail.
struct ArtworkDetailNavigationState {
    ArtworkHandle selectedArtwork;
    ArtworkHandles artworks;  // the list the detail steps through

    static ArtworkDetailNavigationState empty() { return {}; }
    // Equal artworks, compared by value.
    bool operator==(const ArtworkDetailNavigationState& other) const {
        return sameArtwork(selectedArtwork, other.selectedArtwork) && sameArtworks(artworks, other.artworks);
    }
};

// The detail a link left, so the gallery can offer the way back.
struct ArtworkDetailOrigin {
    MainWindowTab tab = MainWindowTab::gallery;
    ArtworkHandle artwork;
    ArtworkDetailNavigationState detail;
    bool operator==(const ArtworkDetailOrigin& other) const {
        return tab == other.tab && sameArtwork(artwork, other.artwork) && detail == other.detail;
    }
};

// Where the gallery is to be opened.
class BrowseDestination {
public:
    struct ArtistId {
        std::string id;
        bool operator==(const ArtistId&) const = default;
    };
    using Value = std::variant<ArtistId, Movement, Theme, ArtworkAttribute>;

    static BrowseDestination artist(std::string artistId) { return BrowseDestination(ArtistId{std::move(artistId)}); }
    static BrowseDestination movement(Movement movement) { return BrowseDestination(movement); }
    static BrowseDestination theme(Theme theme) { return BrowseDestination(theme); }
    static BrowseDestination attribute(ArtworkAttribute attribute) { return BrowseDestination(attribute); }

    const Value& value() const { return value_; }
    // A filter holding only this destination's one value.
    ArtworkFilter galleryFilter() const;

    bool operator==(const BrowseDestination&) const = default;

private:
    explicit BrowseDestination(Value value) : value_(std::move(value)) {}
    Value value_;
};

struct GalleryBrowseRequest {
    BrowseDestination destination;
    std::optional<ArtworkDetailOrigin> origin;  // only when leaving an open detail
    bool operator==(const GalleryBrowseRequest&) const = default;
};

struct ArtHistoryViewRequest {
    ArtHistoryViewKind view = ArtHistoryViewKind::timeline;
    std::optional<std::string> artistID;
    bool operator==(const ArtHistoryViewRequest&) const = default;
};

// How the detail overlay animates a change of its state.
struct DetailTransition {
    enum class Kind { none, spring, easeOut };
    Kind kind = Kind::none;
    double response = 0;         // spring: seconds
    double dampingFraction = 0;  // spring
    double duration = 0;         // ease-out: seconds

    static DetailTransition none() { return {}; }
    static DetailTransition spring() { return {Kind::spring, 0.42, 0.86, 0}; }
    static DetailTransition easeOut() { return {Kind::easeOut, 0, 0, 0.14}; }
    bool operator==(const DetailTransition&) const = default;
};

}  // namespace ovra
