#pragma once
// A cited web page with its title and publisher. Artwork contexts, attribute
// guides and the guided looks all cite their sources with it.

#include <cstddef>
#include <functional>
#include <string>

#include "support/Url.hpp"

namespace ovra {

struct SourceLink {
    std::string id;         // unique within the list that holds it
    std::string title;      // title of the cited page, one language
    std::string publisher;  // who publishes the page
    Url url;

    friend bool operator==(const SourceLink&, const SourceLink&) = default;
};

// True when the address uses the scheme "https" (exactly, in lower case) and
// names a host: the rule for every address that curated content cites.
inline bool isSecureWebAddress(const Url& url) { return url.scheme() == "https" && url.hasHost(); }

}  // namespace ovra

template <>
struct std::hash<ovra::SourceLink> {
    std::size_t operator()(const ovra::SourceLink& source) const noexcept;
};
