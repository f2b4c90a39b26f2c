#pragma once
// How learner records keep free text, and their newest-first order: a stable
// sort by completion time, later first; records completed at the same time
// keep their saved order. A time that is not a number sorts after every real
// time, so the order stays total whatever a record holds.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/Text.hpp"

namespace ovra::looking {

// A learner's free text as records keep it: trimmed of white space and line
// breaks, and absent when nothing is left.
inline std::optional<std::string> trimmedAnswer(std::optional<std::string> text) {
    if (!text) return std::nullopt;
    std::string trimmed = text::trimWhitespace(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

inline bool completedLater(double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a > b;
}

// `records` in newest-first order; `time` gives a record's completion time in
// seconds.
template <class Record, class Time>
std::vector<Record> newestFirst(const std::vector<Record>& records, Time&& time) {
    std::vector<Record> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Record& a, const Record& b) { return completedLater(time(a), time(b)); });
    return sorted;
}

}  // namespace ovra::looking
