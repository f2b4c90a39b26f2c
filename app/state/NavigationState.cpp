/*
 * Drives the detail overlay: opening, stepping, closing and returning each build a whole new state
 * and pass it to setDetailNavigationState(), the one place that stores it and notifies. A followed
 * link also posts a browse request for the gallery.
 */
#include "state/NavigationState.hpp"

#include <algorithm>

namespace ovra {

NavigationState::NavigationState(QObject* parent) : QObject(parent) {}

NavigationState::~NavigationState() = default;

void NavigationState::setDetailNavigationState(ArtworkDetailNavigationState state, DetailTransition transition) {
    if (state == detailNavigationState_) return;
    detailNavigationState_ = std::move(state);
    // Stored before the signal, so listeners read the transition that belongs to this change. An
    // equal state returns earlier and leaves the previous transition in place.
    detailTransition_ = transition;
    emit detailNavigationStateChanged();
}

void NavigationState::showDetail(ArtworkHandle artwork, ArtworkHandles artworks) {
    if (!artwork) return;
    const DetailTransition transition = isDetailPresented() ? DetailTransition::none() : DetailTransition::spring();
    if (artworks.empty()) artworks.push_back(artwork);
    setDetailNavigationState({std::move(artwork), std::move(artworks)}, transition);
}

void NavigationState::showAdjacentDetail(int offset) {
    const ArtworkDetailNavigationState& current = detailNavigationState_;
    if (!current.selectedArtwork || current.artworks.empty()) return;
    const auto found = std::find_if(current.artworks.begin(), current.artworks.end(),
                                    [&](const ArtworkHandle& a) { return a->id == current.selectedArtwork->id; });
    if (found == current.artworks.end()) return;
    // Stepping stops at the ends without wrapping: in a list of three, offset 1 from position 2
    // gives 3, which is out of range, so nothing changes.
    const long long position = (found - current.artworks.begin()) + static_cast<long long>(offset);
    if (position < 0 || position >= static_cast<long long>(current.artworks.size())) return;
    // `current` refers to the member about to be replaced; the new state is a full copy made
    // before that happens.
    setDetailNavigationState({current.artworks[std::size_t(position)], current.artworks}, DetailTransition::none());
}

void NavigationState::dismissDetail() {
    if (!isDetailPresented()) return;
    setDetailNavigationState(ArtworkDetailNavigationState::empty(), DetailTransition::easeOut());
}

void NavigationState::followDetailLink(const BrowseDestination& destination, MainWindowTab fromTab) {
    std::optional<ArtworkDetailOrigin> origin;
    if (detailNavigationState_.selectedArtwork)
        origin = ArtworkDetailOrigin{fromTab, detailNavigationState_.selectedArtwork, detailNavigationState_};
    // Must precede dismissDetail(), which empties the state the origin is copied from.
    post(pendingBrowseRequest, GalleryBrowseRequest{destination, std::move(origin)});
    dismissDetail();
}

void NavigationState::returnToDetail(const ArtworkDetailNavigationState& state) {
    setDetailNavigationState(state, DetailTransition::spring());
}

}  // namespace ovra

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_NavigationState.cpp"
