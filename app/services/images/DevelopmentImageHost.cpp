/*
 * Turns a short text into a checked base address and builds picture addresses by appending paths
 * to it. Every instance comes out of fromText, whose checks are what later let the address
 * builders dereference the parse result without testing it. The environment route only adds a
 * warning for a value that was refused.
 */
#include "services/images/DevelopmentImageHost.hpp"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>

#include "images/OvraCDNImageURLs.hpp"
#include "images/WikimediaThumbnailURL.hpp"
#include "services/LogCategories.hpp"

namespace ovra {

std::optional<DevelopmentImageHost> DevelopmentImageHost::fromText(std::string_view text) {
    // No user part: "user@host" forms can hide where a request really goes.
    if (text.find('@') != std::string_view::npos) return std::nullopt;
    // The checks read the parsed parts, not the raw text, and host and scheme are compared in
    // lower case, so "LOCALHOST" passes as well.
    const auto url = Url::parse(text);
    if (!url || !url->hasHost() || !url->port()) return std::nullopt;
    const std::string scheme = url->lowercasedScheme();
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string host = url->lowercasedHost();
    if (host != "127.0.0.1" && host != "localhost" && host != "[::1]") return std::nullopt;
    // The base is used as a plain prefix: after a query or fragment, an appended path would become
    // part of that instead of the path.
    if (!(url->path().empty() || url->path() == "/") || !url->query().empty() || !url->fragment().empty())
        return std::nullopt;
    std::string base = url->text();
    // Each appended path starts with "/", so a slash kept here would double it.
    if (base.ends_with('/')) base.pop_back();
    return DevelopmentImageHost(std::move(base));
}

std::optional<DevelopmentImageHost> DevelopmentImageHost::fromEnvironment() {
    const QByteArray value = qgetenv(environmentVariable.data());
    if (value.isEmpty()) return std::nullopt;
    auto host = fromText(value.toStdString());
    if (!host) {
        qCWarning(logImages, "%s must be http://127.0.0.1:<port> (or localhost, [::1]); ignored",
                  environmentVariable.data());
    }
    return host;
}

Url DevelopmentImageHost::url(const Artwork& artwork, ImageVariant variant,
                              std::optional<std::int64_t> targetPixelWidth) const {
    // Width and storage key come from the CDN's own rules, so a local server sees the widths the
    // CDN would be asked for.
    const std::int64_t width = OvraCDNImageURLs::servedWidth(variant, targetPixelWidth, artwork.imageWidth);
    const std::string path = "/" + OvraCDNImageURLs::storageKey(artwork.id) + "/" + std::to_string(width);
    // Parsing cannot fail: the base was parsed, the path is encoded.
    return *Url::parse(base_ + WikimediaThumbnailURL::encodePath(path));
}

// Widths below 1 are asked as 1: id "a/b" at width 0 ends in "/historical/a%2Fb/1".
Url DevelopmentImageHost::historicalURL(const HistoricalSourceImage& image, std::int64_t targetPixelWidth) const {
    // The identifier is one path segment whatever it holds.
    const std::string path =
        "/historical/" + percentEncode(image.id) + "/" + std::to_string(std::max<std::int64_t>(1, targetPixelWidth));
    return *Url::parse(base_ + path);
}

}  // namespace ovra
