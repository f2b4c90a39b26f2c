#pragma once
// The one way the application opens an address outside itself: only web
// pages (http and https with a host) go to the desktop's browser; anything
// else (javascript:, file:, custom schemes, empty text) is ignored.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace ovra {

class ExternalLink {
public:
    // True when the address may be handed to the desktop.
    static bool isOpenable(const QUrl& url);

    // Opens an openable address and returns true; returns false (and opens
    // nothing) for any other address or when the desktop refuses it.
    static bool open(const QUrl& url);
    static bool open(const QString& text);
    // The same, but tells `done` (on the context's thread) whether a browser
    // really took the address: false for an address that is not openable and
    // when no browser answered.
    static void open(const QString& text, QObject* context, std::function<void(bool opened)> done);

    // Tests replace what opening does; pass an empty function to restore the
    // desktop's browser.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpenerForTesting(Opener opener);
};

}  // namespace ovra
