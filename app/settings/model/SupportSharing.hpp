#pragma once
// The product's web addresses: the site, its support and privacy pages, the
// Japanese forms of the site and privacy pages, and the social network's
// prepared-post address. The addresses come from the build; an empty site
// address means the build has no site, and every control that would open one
// of these addresses is hidden.

#include <string>
#include <string_view>

#include "catalog/AppLanguage.hpp"

namespace ovra {

struct SupportSharing {
    std::string siteURL;
    std::string supportURL;
    std::string privacyURL;
    // The host of the post-intent endpoint ("x.com").
    std::string socialHost = "x.com";

    bool operator==(const SupportSharing&) const = default;

    // The product's own addresses, from the build settings.
    static const SupportSharing& ovra();
    // The site, "/support" and "/privacy" of one root address.
    static SupportSharing forSite(std::string_view siteURL, std::string_view socialHost = "x.com");

    bool hasSite() const { return !siteURL.empty(); }
    bool hasSupport() const { return !supportURL.empty(); }

    // Japanese: the site with the path component "ja"; English: the site.
    std::string siteURLFor(AppLanguage language) const;
    // Japanese: the site with "ja" then "privacy"; English: the privacy page.
    std::string privacyURLFor(AppLanguage language) const;
    // The social network's compose address with "text" and "url" filled in.
    // Every byte outside the unreserved set is percent-encoded ("+" becomes
    // %2B), so a form decoder gives back exactly the text.
    std::string xPostURL(std::string_view text, AppLanguage language) const;
};

// The address with one more path component; "" stays "".
std::string appendingPathComponent(std::string_view url, std::string_view component);

}  // namespace ovra
