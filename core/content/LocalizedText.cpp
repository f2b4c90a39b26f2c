#include "content/LocalizedText.hpp"

#include "support/Hasher.hpp"

namespace ovra {

const std::string& LocalizedText::resolved(AppLanguage language) const {
    return language == AppLanguage::japanese ? ja : en;
}

LocalizedText LocalizedText::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    LocalizedText text;
    text.en = object.string("en");
    text.ja = object.string("ja");
    return text;
}

json::OrderedJson LocalizedText::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["en"] = en;
    out["ja"] = ja;
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::LocalizedText>::operator()(const ovra::LocalizedText& text) const noexcept {
    return ovra::Hasher().combine(text.en).combine(text.ja).value();
}
