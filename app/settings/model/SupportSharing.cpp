#include "settings/model/SupportSharing.hpp"

#include "support/Url.hpp"

#ifndef OVRA_SITE_URL
#define OVRA_SITE_URL ""
#endif
#ifndef OVRA_SUPPORT_URL
#define OVRA_SUPPORT_URL ""
#endif
#ifndef OVRA_SOCIAL_HOST
#define OVRA_SOCIAL_HOST "x.com"
#endif

namespace ovra {

std::string appendingPathComponent(std::string_view url, std::string_view component) {
    if (url.empty()) return {};
    std::string out(url);
    if (out.back() != '/') out.push_back('/');
    out += component;
    return out;
}

SupportSharing SupportSharing::forSite(std::string_view siteURL, std::string_view socialHost) {
    SupportSharing value;
    value.siteURL = std::string(siteURL);
    value.supportURL = appendingPathComponent(siteURL, "support");
    value.privacyURL = appendingPathComponent(siteURL, "privacy");
    value.socialHost = std::string(socialHost);
    return value;
}

const SupportSharing& SupportSharing::ovra() {
    static const SupportSharing value = [] {
        SupportSharing made = forSite(OVRA_SITE_URL, OVRA_SOCIAL_HOST);
        // The support page may live elsewhere than under the site.
        made.supportURL = OVRA_SUPPORT_URL;
        return made;
    }();
    return value;
}

std::string SupportSharing::siteURLFor(AppLanguage language) const {
    return language == AppLanguage::japanese ? appendingPathComponent(siteURL, "ja") : siteURL;
}

std::string SupportSharing::privacyURLFor(AppLanguage language) const {
    if (language != AppLanguage::japanese) return privacyURL;
    return appendingPathComponent(appendingPathComponent(siteURL, "ja"), "privacy");
}

std::string SupportSharing::xPostURL(std::string_view text, AppLanguage language) const {
    return "https://" + socialHost + "/intent/post?text=" + percentEncode(text) +
           "&url=" + percentEncode(siteURLFor(language));
}

}  // namespace ovra
