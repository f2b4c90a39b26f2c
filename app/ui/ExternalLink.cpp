#include "ui/ExternalLink.hpp"

#include <QDesktopServices>

#include "services/desktop/DesktopUrlOpener.hpp"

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

void ExternalLink::open(const QString& text, QObject* context, std::function<void(bool)> done) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isOpenable(url)) {
        if (done) done(false);
        return;
    }
    if (const auto& replaced = opener()) {
        const bool opened = replaced(url);
        if (done) done(opened);
        return;
    }
    DesktopUrlOpener::open(url, context, std::move(done));
}

void ExternalLink::setOpenerForTesting(Opener replacement) { opener() = std::move(replacement); }

}  // namespace ovra
