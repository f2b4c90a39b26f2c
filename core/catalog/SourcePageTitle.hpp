#pragma once
// A short human name for a web address the catalog cites: the reference site
// or institution it belongs to, otherwise its host name.

#include <string>

#include "support/Url.hpp"

namespace ovra {

struct SourcePageTitle {
    static std::string resolved(const Url& url);
};

}  // namespace ovra
