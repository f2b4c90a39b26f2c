#pragma once
// Keys, clicks and pointer moves sent through the test's X server with
// xdotool, as a person would make them.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ovra::fixtures {

// True when xdotool ran with `args` and succeeded within five seconds.
inline bool xdotool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    return process.waitForFinished(5000) && process.exitCode() == 0;
}

}  // namespace ovra::fixtures
