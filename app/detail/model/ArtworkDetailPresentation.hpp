#pragma once
// What the detail overlay has open over its card: a highlight's commentary,
// the highlight markers, the sheets and the places popover. Escape closes
// them in the order cancelling() gives, and the detail itself last.

#include <optional>
#include <string>

#include "catalog/ArtworkAttribute.hpp"
#include "content/ArtworkContextScope.hpp"
#include "content/ArtworkContextSelection.hpp"

namespace ovra {

struct ArtworkDetailPresentation {
    std::optional<std::string> presentedHighlightID;
    bool areHighlightsVisible = true;
    bool isRelatedArtworksPresented = false;
    bool isPlacesPresented = false;
    std::optional<ArtworkContextScope> presentedContextScope;
    std::optional<ArtworkAttribute> presentedAttribute;

    // The presentation after one Escape: the places popover first, then the
    // open highlight; nothing (the detail closes) when neither is open.
    std::optional<ArtworkDetailPresentation> cancelling() const;

    // A context scope is only kept when the selection has something to show
    // for it: a sheet without content would have no way out.
    ArtworkDetailPresentation presentingContext(std::optional<ArtworkContextScope> scope,
                                                const ArtworkContextSelection& selection) const;

    // Whether any sheet of the overlay is open.
    bool hasSheet() const {
        return isRelatedArtworksPresented || presentedContextScope.has_value() || presentedAttribute.has_value();
    }

    bool operator==(const ArtworkDetailPresentation&) const = default;
};

// Left and Right step through the detail's list only while nothing modal is
// up over the card.
struct DetailArrowGate {
    bool isChoosingArea = false;
    bool isMonocularPresented = false;
    bool hasSheet = false;
    bool isPlacesPresented = false;
    bool hasModalDialog = false;
    bool isLauncherPresented = false;

    bool allowsStepping() const {
        return !isChoosingArea && !isMonocularPresented && !hasSheet && !isPlacesPresented && !hasModalDialog &&
               !isLauncherPresented;
    }
};

}  // namespace ovra
