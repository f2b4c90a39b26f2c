#pragma once
// Small writing helpers shared by the curated content records.

#include <vector>

#include "support/JsonWriter.hpp"

namespace ovra::content {

// A JSON array of the records' own JSON forms, in order.
template <class T>
json::OrderedJson jsonArray(const std::vector<T>& records) {
    json::OrderedJson out = json::OrderedJson::array();
    for (const T& record : records) out.push_back(toJson(record));
    return out;
}

}  // namespace ovra::content
