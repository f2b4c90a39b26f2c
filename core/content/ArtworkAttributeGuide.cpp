#include "content/ArtworkAttributeGuide.hpp"

#include "support/Hasher.hpp"
#include "content/ContentJson.hpp"

namespace ovra {

ArtworkAttributeGuide::Bearer ArtworkAttributeGuide::Bearer::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Bearer bearer;
    bearer.id = object.string("id");
    bearer.name = object.decode("name", LocalizedText::fromJson);
    bearer.note = object.decode("note", LocalizedText::fromJson);
    return bearer;
}

json::OrderedJson ArtworkAttributeGuide::Bearer::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["name"] = name.toJson();
    out["note"] = note.toJson();
    return out;
}

std::string_view ArtworkAttributeGuide::id() const { return rawValue(attribute); }

ArtworkAttributeGuide ArtworkAttributeGuide::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkAttributeGuide guide;
    guide.attribute = object.enumeration<ArtworkAttribute>("attribute");
    guide.look = object.decode("look", LocalizedText::fromJson);
    guide.meaning = object.decode("meaning", LocalizedText::fromJson);
    guide.history = object.decode("history", LocalizedText::fromJson);
    guide.bearers = object.optList("bearers", Bearer::fromJson);
    guide.question = object.decode("question", LocalizedText::fromJson);
    guide.sources = object.optList("sources", SourceLink::fromJson);
    return guide;
}

json::OrderedJson ArtworkAttributeGuide::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["attribute"] = json::toJson(attribute);
    out["look"] = look.toJson();
    out["meaning"] = meaning.toJson();
    out["history"] = history.toJson();
    out["bearers"] = content::jsonArray(bearers);
    out["question"] = question.toJson();
    out["sources"] = content::jsonArray(sources);
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkAttributeGuide::Bearer>::operator()(
    const ovra::ArtworkAttributeGuide::Bearer& bearer) const noexcept {
    return ovra::Hasher().combine(bearer.id).combine(bearer.name).combine(bearer.note).value();
}

std::size_t std::hash<ovra::ArtworkAttributeGuide>::operator()(
    const ovra::ArtworkAttributeGuide& guide) const noexcept {
    return ovra::Hasher()
        .combine(guide.attribute)
        .combine(guide.look)
        .combine(guide.meaning)
        .combine(guide.history)
        .combine(guide.bearers)
        .combine(guide.question)
        .combine(guide.sources)
        .value();
}
