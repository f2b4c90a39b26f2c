#include "support/JsonWriter.hpp"

#include <cmath>
#include <stdexcept>

namespace ovra::json {

double finiteNumber(double value, std::string_view what) {
    if (!std::isfinite(value)) throw std::invalid_argument("non-finite number for " + std::string(what));
    return value;
}

std::string dump(const OrderedJson& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::strict);
}

}  // namespace ovra::json
