#include "looking/GuidedLook.hpp"

#include <utility>

#include "support/Hasher.hpp"
#include "support/OvraCoreResources.hpp"
#include "content/ContentResources.hpp"
#include "looking/LookingIdentifiers.hpp"
#include "looking/LookingJson.hpp"

namespace ovra {

GuidedLookCatalog::GuidedLookCatalog(Map guidedLooksByArtworkId) : looks_(std::move(guidedLooksByArtworkId)) {}

const GuidedLookCatalog& GuidedLookCatalog::empty() {
    static const GuidedLookCatalog catalog{Map{}};
    return catalog;
}

GuidedLookCatalog GuidedLookCatalog::loadBundled() { return load(*OvraCoreResources::bundle()); }

GuidedLookCatalog GuidedLookCatalog::load(const ResourceBundle& bundle) {
    return GuidedLookCatalog(looking::decodeGuidedLookFile(content::readJsonResource(bundle, "guided-looks")));
}

const GuidedLook* GuidedLookCatalog::guidedLook(std::string_view artworkID) const {
    auto found = looks_.find(looking::canonicalIdentifier(artworkID));
    return found == looks_.end() ? nullptr : &found->second;
}

std::set<std::string> GuidedLookCatalog::artworkIDsWithGuidedLooks() const {
    std::set<std::string> ids;
    for (const auto& [id, look] : looks_) ids.insert(id);
    return ids;
}

}  // namespace ovra

using ovra::Hasher;

std::size_t std::hash<ovra::GuidedLook::AttentionPoint>::operator()(
    const ovra::GuidedLook::AttentionPoint& point) const noexcept {
    return Hasher().combine(point.id).combine(point.x).combine(point.y).combine(point.note).value();
}

std::size_t std::hash<ovra::GuidedLook::ToolStep>::operator()(const ovra::GuidedLook::ToolStep& step) const noexcept {
    return Hasher()
        .combine(step.id)
        .combine(step.kind)
        .combine(step.prompt)
        .combine(step.observation)
        .combine(step.interpretation)
        .combine(step.x)
        .combine(step.y)
        .value();
}

std::size_t std::hash<ovra::GuidedLook::Background>::operator()(
    const ovra::GuidedLook::Background& background) const noexcept {
    return Hasher().combine(background.kind).combine(background.fact).combine(background.invitation).value();
}

std::size_t std::hash<ovra::GuidedLook>::operator()(const ovra::GuidedLook& look) const noexcept {
    return Hasher()
        .combine(look.attentionPoints)
        .combine(look.tools)
        .combine(look.background)
        .combine(look.closingPrompt)
        .combine(look.sources)
        .value();
}
