#include "catalog/MuseumCredit.hpp"

#include "catalog/CatalogVocabulary.hpp"

namespace ovra {

std::string museumCredit(const Museum& museum, std::string_view name, AppLanguage language) {
    std::string credit(name);
    if (language == AppLanguage::english) {
        const std::string location = museum.locationLabel();
        if (credit.empty()) return location;
        if (!location.empty()) credit += ", " + location;
        return credit;
    }
    if (!museum.country) return credit;
    const auto country = CatalogVocabulary::japaneseCountry(*museum.country);
    if (!country || credit.find(*country) != std::string::npos) return credit;
    return credit + "（" + *country + "）";
}

}  // namespace ovra
