#pragma once
// The one error of a missing data file, shared by every loader of the model.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace ovra {

class CatalogError : public std::runtime_error {
public:
    enum class Kind { resourceNotFound };

    // `resource` is the file that was looked for, as "catalog.json".
    static CatalogError resourceNotFound(const std::string& resource) {
        return CatalogError(Kind::resourceNotFound, resource);
    }

    Kind kind() const { return kind_; }
    const std::string& resource() const { return resource_; }

    // Errors compare by kind only, like the cases of an enumeration.
    friend bool operator==(const CatalogError& a, const CatalogError& b) { return a.kind_ == b.kind_; }

private:
    CatalogError(Kind kind, const std::string& resource)
        : std::runtime_error("resource not found: " + resource), kind_(kind), resource_(resource) {}

    Kind kind_;
    std::string resource_;
};

}  // namespace ovra

template <>
struct std::hash<ovra::CatalogError> {
    std::size_t operator()(const ovra::CatalogError& e) const noexcept {
        return std::hash<int>{}(static_cast<int>(e.kind()));
    }
};
