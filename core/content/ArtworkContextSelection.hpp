#pragma once
// The contexts shown for one artwork: its own (work scope), and its
// movement's and the historical forces that list it (era scope).

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "content/ArtworkContext.hpp"
#include "content/ArtworkContextScope.hpp"
#include "content/ArtworkHistoricalForce.hpp"

namespace ovra {

struct ArtworkContextSelection {
    std::optional<ArtworkContext> artwork;
    std::optional<ArtworkContext> movement;
    std::vector<ArtworkHistoricalForce> historicalForces;  // in catalog order

    bool isEmpty() const { return !artwork && !movement && historicalForces.empty(); }
    std::size_t workLensCount() const { return artwork ? artwork->lenses.size() : 0; }
    std::size_t eraLensCount() const;
    std::size_t lensCount() const { return workLensCount() + eraLensCount(); }
    bool hasWorkContext() const { return artwork.has_value(); }
    bool hasEraContext() const { return movement.has_value() || !historicalForces.empty(); }
    bool has(ArtworkContextScope scope) const {
        return scope == ArtworkContextScope::era ? hasEraContext() : hasWorkContext();
    }

    friend bool operator==(const ArtworkContextSelection&, const ArtworkContextSelection&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkContextSelection> {
    std::size_t operator()(const ovra::ArtworkContextSelection& selection) const noexcept;
};
