#include "detail/model/ArtworkDetailPresentation.hpp"

namespace ovra {

std::optional<ArtworkDetailPresentation> ArtworkDetailPresentation::cancelling() const {
    if (isPlacesPresented) {
        ArtworkDetailPresentation next = *this;
        next.isPlacesPresented = false;
        return next;
    }
    if (!presentedHighlightID) return std::nullopt;
    ArtworkDetailPresentation next = *this;
    next.presentedHighlightID.reset();
    return next;
}

ArtworkDetailPresentation ArtworkDetailPresentation::presentingContext(std::optional<ArtworkContextScope> scope,
                                                                       const ArtworkContextSelection& selection) const {
    ArtworkDetailPresentation next = *this;
    next.presentedContextScope = scope && selection.has(*scope) ? scope : std::nullopt;
    return next;
}

}  // namespace ovra
