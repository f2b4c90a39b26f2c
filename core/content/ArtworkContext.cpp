#include "content/ArtworkContext.hpp"

#include <unordered_map>

#include "support/Hasher.hpp"
#include "content/ContentJson.hpp"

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

ArtworkContext::Lens ArtworkContext::Lens::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Lens lens;
    lens.id = object.string("id");
    lens.kind = object.enumeration<LensKind>("kind");
    lens.title = object.decode("title", LocalizedText::fromJson);
    lens.body = object.decode("body", LocalizedText::fromJson);
    lens.connection = object.decode("connection", LocalizedText::fromJson);
    lens.sourceIDs = object.stringList("sourceIDs");
    lens.historicalImages = object.optList("historicalImages", HistoricalSourceImage::fromJson);
    return lens;
}

json::OrderedJson ArtworkContext::Lens::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["kind"] = json::toJson(kind);
    out["title"] = title.toJson();
    out["body"] = body.toJson();
    out["connection"] = connection.toJson();
    out["sourceIDs"] = sourceIDs;
    out["historicalImages"] = content::jsonArray(historicalImages);
    return out;
}

ArtworkContext ArtworkContext::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkContext context;
    context.period = object.decode("period", LocalizedText::fromJson);
    context.overview = object.decode("overview", LocalizedText::fromJson);
    context.lenses = object.list("lenses", Lens::fromJson);
    context.sources = object.list("sources", SourceLink::fromJson);
    return context;
}

json::OrderedJson ArtworkContext::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["period"] = period.toJson();
    out["overview"] = overview.toJson();
    out["lenses"] = content::jsonArray(lenses);
    out["sources"] = content::jsonArray(sources);
    return out;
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
