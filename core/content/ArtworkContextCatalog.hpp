#pragma once
// Every curated context: of single artworks, of art movements and of the
// historical forces, validated as a whole when it loads.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/Movement.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/ValidationError.hpp"
#include "content/ArtworkContext.hpp"
#include "content/ArtworkContextSelection.hpp"
#include "content/ArtworkContextVisualExamples.hpp"
#include "content/ArtworkHistoricalForce.hpp"

namespace ovra {

class ArtworkContextCatalog {
public:
    using ContextsByArtworkID = std::map<std::string, ArtworkContext, std::less<>>;
    using ContextsByMovement = std::map<Movement, ArtworkContext>;

    // The accepted schema version of the artwork-context file.
    static constexpr std::int64_t currentSchemaVersion = 2;

    // Stores the values unchanged; validates nothing.
    ArtworkContextCatalog(std::int64_t schemaVersion, ContextsByArtworkID contextsByArtworkID,
                          ContextsByMovement contextsByMovement, std::vector<ArtworkHistoricalForce> historicalForces);

    // No contexts at all; the same shared object on every call.
    static std::shared_ptr<const ArtworkContextCatalog> empty();

    // Loads the three context files of the core resources and checks the
    // force references against the given artwork identifiers. Fails with
    // the catalog's resource-not-found error, a read error, a JSON error or
    // a ValidationError; never returns a partial catalog.
    static std::shared_ptr<const ArtworkContextCatalog> loadBundled(
        const std::unordered_set<std::string>& knownArtworkIDs);
    // The same with the identifiers of the artworks of `catalog` (the catalog
    // the application has already loaded; it is not read again).
    static std::shared_ptr<const ArtworkContextCatalog> loadBundled(const ArtworkCatalog& catalog);
    // The same, reading from `bundle`.
    static std::shared_ptr<const ArtworkContextCatalog> load(const ResourceBundle& bundle,
                                                             const std::unordered_set<std::string>& knownArtworkIDs);

    // The artwork-context file alone: movement contexts may sit in it, there
    // are no forces and no artwork identifiers to check against.
    static std::shared_ptr<const ArtworkContextCatalog> decode(std::string_view jsonData);

    std::int64_t schemaVersion() const { return schemaVersion_; }
    const std::vector<ArtworkHistoricalForce>& historicalForces() const { return historicalForces_; }

    std::set<std::string> artworkIDsWithContext() const;
    std::set<Movement> movementsWithContext() const;
    const ArtworkContext* context(std::string_view artworkID) const;
    const ArtworkContext* context(Movement movement) const;

    ArtworkContextSelection selection(const Artwork& artwork) const;
    ArtworkContextVisualExamples visualExamples(const Artwork& artwork, const ArtworkCatalog& catalog,
                                                std::int64_t limit) const;

    // Every rule violation, in a fixed order; empty for a sound catalog.
    std::vector<std::string> validationIssues() const;

private:
    std::int64_t schemaVersion_;
    ContextsByArtworkID contextsByArtworkID_;
    ContextsByMovement contextsByMovement_;
    std::vector<ArtworkHistoricalForce> historicalForces_;
};

}  // namespace ovra
