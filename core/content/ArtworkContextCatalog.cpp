#include "content/ArtworkContextCatalog.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "content/ContentResources.hpp"
#include "support/Json.hpp"
#include "support/Text.hpp"
#include "content/ArtworkContextJson.hpp"
#include "content/ArtworkHistoricalForceJson.hpp"
#include "content/HistoricalSourceImageJson.hpp"
#include "content/LocalizedTextJson.hpp"
#include "content/SourceLinkJson.hpp"

namespace ovra {

namespace {

ValidationError contextValidationError(std::vector<std::string> issues) {
    return ValidationError("Invalid artwork contexts:", std::move(issues));
}

using RawContexts = std::map<std::string, ArtworkContext, std::less<>>;

// An object of contexts keyed by identifier. Keys are normalised like every
// other decoded text.
RawContexts decodeContextMap(const json::Value& value) {
    RawContexts contexts;
    value.object().forEach([&](std::string_view key, const json::Value& member) {
        contexts.insert_or_assign(text::nfc(key), fromJson<ArtworkContext>(member));
    });
    return contexts;
}

// "artwork-contexts"
struct SeedFile {
    std::int64_t schemaVersion = 0;
    RawContexts artworks;
    RawContexts movements;

    static SeedFile fromJson(const json::Value& value) {
        const json::Object object = value.object();
        SeedFile file;
        file.schemaVersion = object.int64("schemaVersion");
        file.artworks = object.decode("artworks", decodeContextMap);
        file.movements = object.decode("movements", decodeContextMap);
        return file;
    }
};

// "movement-contexts"
struct MovementSeedFile {
    std::int64_t schemaVersion = 0;
    RawContexts movements;

    static MovementSeedFile fromJson(const json::Value& value) {
        const json::Object object = value.object();
        MovementSeedFile file;
        file.schemaVersion = object.int64("schemaVersion");
        file.movements = object.decode("movements", decodeContextMap);
        return file;
    }
};

// "historical-forces"
struct HistoricalForceSeedFile {
    std::int64_t schemaVersion = 0;
    std::vector<ArtworkHistoricalForce> forces;

    static HistoricalForceSeedFile fromJson(const json::Value& value) {
        const json::Object object = value.object();
        HistoricalForceSeedFile file;
        file.schemaVersion = object.int64("schemaVersion");
        file.forces = object.list("forces", ovra::fromJson<ArtworkHistoricalForce>);
        return file;
    }
};

template <class File>
File readSeedFile(const ResourceBundle& bundle, std::string_view name) {
    const std::string data = content::readJsonResource(bundle, name);
    return json::decode(data, File::fromJson);
}

// The contexts keyed by movement; keys that are no movement end the load
// with one sentence each, in code-point order.
ArtworkContextCatalog::ContextsByMovement movementContexts(RawContexts contexts) {
    std::vector<std::string> unknown;
    ArtworkContextCatalog::ContextsByMovement byMovement;
    for (auto& [key, context] : contexts) {
        if (auto movement = enumFromRaw<Movement>(key)) {
            byMovement.emplace(*movement, std::move(context));
        } else {
            unknown.push_back("Unknown movement context identifier " + key + ".");
        }
    }
    // The map's keys are in byte order, which for UTF-8 is code-point order.
    if (!unknown.empty()) throw contextValidationError(std::move(unknown));
    return byMovement;
}

template <class T, class Key>
bool hasRepeats(const std::vector<T>& items, Key key) {
    std::unordered_set<std::string_view> seen;
    for (const T& item : items) {
        if (!seen.insert(key(item)).second) return true;
    }
    return false;
}

bool isEmptyText(const LocalizedText& text) { return text.en.empty() || text.ja.empty(); }

bool isSoundSource(const SourceLink& source) {
    return isSecureWebAddress(source.url) && !source.title.empty() && !source.publisher.empty();
}

void appendContextIssues(std::vector<std::string>& issues, const ArtworkContext& context, const std::string& scope) {
    if (isEmptyText(context.period) || isEmptyText(context.overview)) {
        issues.push_back(scope + " has incomplete overview text.");
    }
    if (context.lenses.size() < 3 || context.lenses.size() > 5) {
        issues.push_back(scope + " must have three to five context lenses.");
    }
    {
        std::vector<ArtworkContext::LensKind> kinds;
        for (const auto& lens : context.lenses) kinds.push_back(lens.kind);
        std::sort(kinds.begin(), kinds.end());
        if (std::adjacent_find(kinds.begin(), kinds.end()) != kinds.end()) {
            issues.push_back(scope + " repeats a context lens kind.");
        }
    }
    if (hasRepeats(context.lenses, [](const ArtworkContext::Lens& lens) -> std::string_view { return lens.id; })) {
        issues.push_back(scope + " has duplicate lens identifiers.");
    }
    if (hasRepeats(context.sources, [](const SourceLink& source) -> std::string_view { return source.id; })) {
        issues.push_back(scope + " has duplicate source identifiers.");
    }
    for (const auto& lens : context.lenses) {
        if (lens.sourceIDs.empty()) issues.push_back(scope + " lens " + lens.id + " has no sources.");
    }
    std::unordered_set<std::string_view> sourceIDs;
    for (const SourceLink& source : context.sources) sourceIDs.insert(source.id);
    for (const auto& lens : context.lenses) {
        const std::string lensScope = scope + " lens " + lens.id;
        for (const std::string& id : lens.sourceIDs) {
            if (!sourceIDs.contains(id)) issues.push_back(lensScope + " references unknown source " + id + ".");
        }
        const std::pair<const char*, bool> fields[] = {
            {"id", lens.id.empty()},
            {"title", isEmptyText(lens.title)},
            {"body", isEmptyText(lens.body)},
            {"connection", isEmptyText(lens.connection)},
        };
        for (const auto& [name, empty] : fields) {
            if (empty) issues.push_back(lensScope + " has empty " + name + ".");
        }
        for (const HistoricalSourceImage& image : lens.historicalImages) {
            for (const std::string& issue : image.validationIssues()) issues.push_back(lensScope + ": " + issue);
        }
        if (hasRepeats(lens.historicalImages,
                       [](const HistoricalSourceImage& image) -> std::string_view { return image.id; })) {
            issues.push_back(lensScope + " repeats historical image identifiers.");
        }
    }
    for (const SourceLink& source : context.sources) {
        if (!isSoundSource(source)) issues.push_back(scope + " source " + source.id + " is incomplete or insecure.");
    }
}

}  // namespace

ArtworkContextCatalog::ArtworkContextCatalog(std::int64_t schemaVersion, ContextsByArtworkID contextsByArtworkID,
                                             ContextsByMovement contextsByMovement,
                                             std::vector<ArtworkHistoricalForce> historicalForces)
    : schemaVersion_(schemaVersion),
      contextsByArtworkID_(std::move(contextsByArtworkID)),
      contextsByMovement_(std::move(contextsByMovement)),
      historicalForces_(std::move(historicalForces)) {}

std::shared_ptr<const ArtworkContextCatalog> ArtworkContextCatalog::empty() {
    static const auto shared = std::make_shared<const ArtworkContextCatalog>(
        currentSchemaVersion, ContextsByArtworkID{}, ContextsByMovement{}, std::vector<ArtworkHistoricalForce>{});
    return shared;
}

std::shared_ptr<const ArtworkContextCatalog> ArtworkContextCatalog::loadBundled(
    const std::unordered_set<std::string>& knownArtworkIDs) {
    return load(*OvraCoreResources::bundle(), knownArtworkIDs);
}

std::shared_ptr<const ArtworkContextCatalog> ArtworkContextCatalog::loadBundled(const ArtworkCatalog& catalog) {
    std::unordered_set<std::string> ids;
    ids.reserve(catalog.artworks().size());
    for (const Artwork& artwork : catalog.artworks()) ids.insert(artwork.id);
    return loadBundled(ids);
}

std::shared_ptr<const ArtworkContextCatalog> ArtworkContextCatalog::load(
    const ResourceBundle& bundle, const std::unordered_set<std::string>& knownArtworkIDs) {
    SeedFile seed = readSeedFile<SeedFile>(bundle, "artwork-contexts");
    if (!seed.movements.empty()) {
        throw contextValidationError(
            {"Movement contexts belong in movement-contexts.json, not artwork-contexts.json."});
    }
    MovementSeedFile movementSeed = readSeedFile<MovementSeedFile>(bundle, "movement-contexts");
    HistoricalForceSeedFile forceSeed = readSeedFile<HistoricalForceSeedFile>(bundle, "historical-forces");
    if (movementSeed.schemaVersion != 1) {
        throw contextValidationError(
            {"Unsupported movement-context schema version " + std::to_string(movementSeed.schemaVersion) + "."});
    }
    if (forceSeed.schemaVersion != 1) {
        throw contextValidationError(
            {"Unsupported historical-force schema version " + std::to_string(forceSeed.schemaVersion) + "."});
    }
    ContextsByMovement byMovement = movementContexts(std::move(movementSeed.movements));

    std::vector<std::string> referenceIssues;
    for (const ArtworkHistoricalForce& force : forceSeed.forces) {
        for (const std::string& id : force.artworkIDs) {
            if (!knownArtworkIDs.contains(id)) {
                referenceIssues.push_back("Historical force " + force.id + " references unknown artwork " + id + ".");
            }
        }
    }

    auto catalog = std::make_shared<const ArtworkContextCatalog>(seed.schemaVersion, std::move(seed.artworks),
                                                                 std::move(byMovement), std::move(forceSeed.forces));
    std::vector<std::string> issues = catalog->validationIssues();
    issues.insert(issues.end(), referenceIssues.begin(), referenceIssues.end());
    if (!issues.empty()) throw contextValidationError(std::move(issues));
    return catalog;
}

std::shared_ptr<const ArtworkContextCatalog> ArtworkContextCatalog::decode(std::string_view jsonData) {
    SeedFile seed = json::decode(jsonData, SeedFile::fromJson);
    ContextsByMovement byMovement = movementContexts(std::move(seed.movements));
    auto catalog = std::make_shared<const ArtworkContextCatalog>(
        seed.schemaVersion, std::move(seed.artworks), std::move(byMovement), std::vector<ArtworkHistoricalForce>{});
    std::vector<std::string> issues = catalog->validationIssues();
    if (!issues.empty()) throw contextValidationError(std::move(issues));
    return catalog;
}

std::set<std::string> ArtworkContextCatalog::artworkIDsWithContext() const {
    std::set<std::string> ids;
    for (const auto& [id, context] : contextsByArtworkID_) ids.insert(id);
    return ids;
}

std::set<Movement> ArtworkContextCatalog::movementsWithContext() const {
    std::set<Movement> movements;
    for (const auto& [movement, context] : contextsByMovement_) movements.insert(movement);
    return movements;
}

const ArtworkContext* ArtworkContextCatalog::context(std::string_view artworkID) const {
    auto found = contextsByArtworkID_.find(artworkID);
    return found == contextsByArtworkID_.end() ? nullptr : &found->second;
}

const ArtworkContext* ArtworkContextCatalog::context(Movement movement) const {
    auto found = contextsByMovement_.find(movement);
    return found == contextsByMovement_.end() ? nullptr : &found->second;
}

ArtworkContextSelection ArtworkContextCatalog::selection(const Artwork& artwork) const {
    ArtworkContextSelection selection;
    if (const ArtworkContext* own = context(artwork.id)) selection.artwork = *own;
    if (const ArtworkContext* era = context(artwork.movement)) selection.movement = *era;
    for (const ArtworkHistoricalForce& force : historicalForces_) {
        if (std::find(force.artworkIDs.begin(), force.artworkIDs.end(), artwork.id) != force.artworkIDs.end()) {
            selection.historicalForces.push_back(force);
        }
    }
    return selection;
}

ArtworkContextVisualExamples ArtworkContextCatalog::visualExamples(const Artwork& artwork,
                                                                   const ArtworkCatalog& catalog,
                                                                   std::int64_t limit) const {
    ArtworkContextVisualExamples examples;
    if (limit <= 0) return examples;
    const auto cap = static_cast<std::uint64_t>(limit);
    const auto cut = [cap](std::vector<Artwork>& list) {
        if (list.size() > cap) list.resize(static_cast<std::size_t>(cap));
    };

    if (context(artwork.movement) != nullptr) {
        std::vector<Artwork> withContext;
        std::vector<Artwork> withoutContext;
        for (const Artwork& candidate : catalog.artworks()) {
            if (candidate.movement != artwork.movement || candidate.id == artwork.id) continue;
            (contextsByArtworkID_.contains(candidate.id) ? withContext : withoutContext).push_back(candidate);
        }
        examples.movement.push_back(artwork);
        examples.movement.insert(examples.movement.end(), withContext.begin(), withContext.end());
        examples.movement.insert(examples.movement.end(), withoutContext.begin(), withoutContext.end());
        cut(examples.movement);
    }

    const auto& byID = catalog.artworksById();
    for (const ArtworkHistoricalForce& force : historicalForces_) {
        if (std::find(force.artworkIDs.begin(), force.artworkIDs.end(), artwork.id) == force.artworkIDs.end()) {
            continue;
        }
        std::vector<std::string_view> ids{artwork.id};
        for (const std::string& id : force.artworkIDs) {
            if (id != artwork.id) ids.push_back(id);
        }
        std::vector<Artwork> list;
        for (std::string_view id : ids) {
            if (list.size() >= cap) break;
            if (auto found = byID.find(id); found != byID.end()) list.push_back(*found->second);
        }
        examples.historicalForcesByID.insert_or_assign(force.id, std::move(list));
    }
    return examples;
}

std::vector<std::string> ArtworkContextCatalog::validationIssues() const {
    std::vector<std::string> issues;
    if (schemaVersion_ != currentSchemaVersion) {
        issues.push_back("Unsupported artwork-context schema version " + std::to_string(schemaVersion_) + ".");
    }
    // Both maps are walked in key order so the same content always gives the
    // same list: artwork identifiers by code point, movements by raw value.
    for (const auto& [id, context] : contextsByArtworkID_) appendContextIssues(issues, context, "Artwork " + id);
    std::vector<std::pair<std::string_view, const ArtworkContext*>> movements;
    for (const auto& [movement, context] : contextsByMovement_) movements.emplace_back(rawValue(movement), &context);
    std::sort(movements.begin(), movements.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [raw, context] : movements) {
        appendContextIssues(issues, *context, "Movement " + std::string(raw));
    }

    std::unordered_set<std::string_view> forceIDs;
    bool forcesRepeat = false;
    for (const ArtworkHistoricalForce& force : historicalForces_) {
        if (force.id.empty() || force.title.en.empty() || force.title.ja.empty()) {
            issues.push_back("Historical force has incomplete identity.");
        }
        const std::string scope = "Historical force " + force.id;
        if (force.artworkIDs.empty()) issues.push_back(scope + " has no linked artworks.");
        if (hasRepeats(force.artworkIDs, [](const std::string& id) -> std::string_view { return id; })) {
            issues.push_back(scope + " repeats artwork identifiers.");
        }
        appendContextIssues(issues, force.context, scope);
        if (!forceIDs.insert(force.id).second) forcesRepeat = true;
    }
    if (forcesRepeat) issues.push_back("Historical forces repeat identifiers.");
    return issues;
}

}  // namespace ovra
