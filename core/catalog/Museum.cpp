#include "catalog/Museum.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::string Museum::locationLabel() const {
    if (city && country) return *city + ", " + *country;
    if (city) return *city;
    if (country) return *country;
    return {};
}

}  // namespace ovra

std::size_t std::hash<ovra::Museum>::operator()(const ovra::Museum& m) const noexcept {
    return ovra::Hasher().combine(m.id).combine(m.name).combine(m.city).combine(m.country).combine(m.website).value();
}
