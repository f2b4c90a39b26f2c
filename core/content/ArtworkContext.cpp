#include "content/ArtworkContext.hpp"

#include <unordered_map>

#include "support/Hasher.hpp"

namespace ovra {

std::vector<SourceLink> ArtworkContext::sourcesFor(const Lens& lens) const {
    std::unordered_map<std::string_view, const SourceLink*> byID;
    for (const SourceLink& source : sources) byID.try_emplace(source.id, &source);
    std::vector<SourceLink> cited;
    for (const std::string& id : lens.sourceIDs) {
        if (auto found = byID.find(id); found != byID.end()) cited.push_back(*found->second);
    }
    return cited;
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkContext::Lens>::operator()(const ovra::ArtworkContext::Lens& lens) const noexcept {
    return ovra::Hasher()
        .combine(lens.id)
        .combine(lens.kind)
        .combine(lens.title)
        .combine(lens.body)
        .combine(lens.connection)
        .combine(lens.sourceIDs)
        .combine(lens.historicalImages)
        .value();
}

std::size_t std::hash<ovra::ArtworkContext>::operator()(const ovra::ArtworkContext& context) const noexcept {
    return ovra::Hasher()
        .combine(context.period)
        .combine(context.overview)
        .combine(context.lenses)
        .combine(context.sources)
        .value();
}
