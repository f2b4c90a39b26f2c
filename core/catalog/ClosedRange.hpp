#pragma once

namespace ovra {

// A closed interval lowerBound...upperBound; both bounds belong to it.
template <class T>
struct ClosedRange {
    T lowerBound{};
    T upperBound{};

    bool contains(const T& value) const { return lowerBound <= value && value <= upperBound; }
    bool operator==(const ClosedRange&) const = default;
};

}  // namespace ovra
