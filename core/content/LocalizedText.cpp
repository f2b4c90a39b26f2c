#include "content/LocalizedText.hpp"

#include "support/Hasher.hpp"

namespace ovra {

const std::string& LocalizedText::resolved(AppLanguage language) const {
    return language == AppLanguage::japanese ? ja : en;
}

}  // namespace ovra

std::size_t std::hash<ovra::LocalizedText>::operator()(const ovra::LocalizedText& text) const noexcept {
    return ovra::Hasher().combine(text.en).combine(text.ja).value();
}
