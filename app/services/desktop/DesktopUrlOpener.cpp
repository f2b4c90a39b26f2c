#include "services/desktop/DesktopUrlOpener.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace ovra {
namespace {

QString& programOverride() {
    static QString program;
    return program;
}

DesktopUrlOpener::Opener& openerOverride() {
    static DesktopUrlOpener::Opener opener;
    return opener;
}

bool sandboxed() { return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"); }

}  // namespace

void DesktopUrlOpener::setProgramForTesting(const QString& program) { programOverride() = program; }
void DesktopUrlOpener::setOpenerForTesting(Opener opener) { openerOverride() = std::move(opener); }

void DesktopUrlOpener::open(const QUrl& url, QObject* context, std::function<void(bool)> done) {
    const QPointer<QObject> guard(context);
    auto answer = std::make_shared<std::function<void(bool)>>([guard, done = std::move(done)](bool opened) {
        if (guard && done) done(opened);
    });
    const auto once = [answer](bool opened) {
        if (!*answer) return;
        const auto call = std::move(*answer);
        *answer = nullptr;
        call(opened);
    };
    if (const auto& replaced = openerOverride()) {
        replaced(url, once);
        return;
    }
    const QString program =
        !programOverride().isEmpty() ? programOverride() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty() || (programOverride().isEmpty() && sandboxed())) {
        once(QDesktopServices::openUrl(url));
        return;
    }
    // The address is one argument of its own: no shell ever reads it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto* timer = new QTimer(process);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, process, [once] { once(true); });
    QObject::connect(process, &QProcess::finished, process, [process, once](int exitCode, QProcess::ExitStatus status) {
        once(status == QProcess::NormalExit && exitCode == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, once](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        once(false);
        process->deleteLater();
    });
    timer->start(answerTime);
    process->start();
}

}  // namespace ovra
