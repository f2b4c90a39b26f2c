#pragma once
// Hands an address (a web page, a folder) to the desktop and finds out
// whether anything took it. Qt's own opener starts xdg-open and reports
// success as soon as it has started, even when xdg-open then finds no
// browser or file manager; here xdg-open's exit status decides. A handler
// still running after `answerTime` (a browser started in the foreground)
// counts as opened. Inside a sandbox, and where xdg-open is missing, Qt's
// opener (the desktop portal) answers.

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>

namespace ovra {

class DesktopUrlOpener {
public:
    static constexpr std::chrono::milliseconds answerTime{5000};

    // `done` runs once on the context's thread with whether the desktop
    // opened the address, never after the context is gone.
    static void open(const QUrl& url, QObject* context, std::function<void(bool opened)> done);

    // The program run for an address (tests point it at a script); empty
    // restores xdg-open.
    static void setProgramForTesting(const QString& program);
    // Replaces opening altogether; an empty function restores it.
    using Opener = std::function<void(const QUrl&, std::function<void(bool)>)>;
    static void setOpenerForTesting(Opener opener);
};

}  // namespace ovra
