#include "ui/ExternalLink.hpp"

#include <QDesktopServices>

namespace ovra {
namespace {

ExternalLink::Opener& opener() {
    static ExternalLink::Opener instance;
    return instance;
}

}  // namespace

bool ExternalLink::isOpenable(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    return !url.host().isEmpty();
}

bool ExternalLink::open(const QUrl& url) {
    if (!isOpenable(url)) return false;
    if (const auto& replaced = opener()) return replaced(url);
    return QDesktopServices::openUrl(url);
}

bool ExternalLink::open(const QString& text) { return open(QUrl(text.trimmed(), QUrl::StrictMode)); }

void ExternalLink::setOpenerForTesting(Opener replacement) { opener() = std::move(replacement); }

}  // namespace ovra
