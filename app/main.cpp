// Ovra's entry point: one instance per session, then the composition root.
#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>
#include <exception>
#include <optional>

#include "composition/CommandLine.hpp"
#include "composition/FirstPaintProbe.hpp"
#include "composition/IdleMemoryRelease.hpp"
#include "composition/OvraComposition.hpp"
#include "composition/SingleInstanceGuard.hpp"
#include "composition/TerminationSignals.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "state/ResourcePreload.hpp"
#include "ui/BrandMark.hpp"
#include "ui/FontConfigurationWarmUp.hpp"
#include "services/LogCategories.hpp"

int main(int argc, char* argv[]) {
    // --help and --version print and end here, with no display needed.
    if (const auto exitCode = ovra::CommandLine::handle(argc, argv)) return *exitCode;
    ovra::ProcessMemory::limitAllocatorArenas();
    // The single-instance lock comes first of all; the lock file records the
    // application's name.
    QApplication::setApplicationName(QStringLiteral("Ovra"));
    ovra::SingleInstanceGuard guard(ovra::SingleInstanceGuard::defaultFolder());
    // The instance that will run reads its catalogs and the font
    // configuration while Qt starts.
    std::optional<ovra::ResourcePreload> preload;
    std::optional<ovra::FontConfigurationWarmUp> fonts;
    if (guard.tryLock()) {
        try {
            preload.emplace();
        } catch (const std::exception&) {
            // No thread to spare: the catalogs are read in the usual place.
        }
        fonts.emplace();
    }

    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ovra"));
    // "ovra.desktop" names the application and its icon to the desktop.
    QApplication::setDesktopFileName(QStringLiteral("ovra"));
    QApplication::setWindowIcon(ovra::BrandMark::applicationIcon());

    if (guard.acquire() == ovra::SingleInstanceGuard::Role::secondary) return 0;
    // The desktop's colour scheme is read on the session bus while the
    // composition builds the services and the state.
    ovra::PlatformPreferences::readAhead();

    // Closing the window keeps Ovra (and its rotation) running; Quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        ovra::OvraComposition composition(ovra::AppDistribution::direct,
                                          preload ? preload->resources() : ovra::AppStateResources::bundled());
        QObject::connect(&guard, &ovra::SingleInstanceGuard::activationRequested, &composition,
                         &ovra::OvraComposition::showMainWindowForActivation);
        // The session ending or a termination signal: pending preferences are
        // written and Ovra quits as its own Quit does.
        ovra::TerminationSignals termination;
        QObject::connect(&termination, &ovra::TerminationSignals::terminationRequested, &composition,
                         &ovra::OvraComposition::quit);
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &composition,
                         [&composition](QSessionManager&) { composition.flushPreferences(); });
        composition.showMainWindow();
        ovra::FirstPaintProbe::installIfRequested(composition.mainWindow());
        return QApplication::exec();
    } catch (const std::exception& error) {
        qCCritical(ovra::logStartup, "could not start: %s", error.what());
    } catch (...) {
        qCCritical(ovra::logStartup, "could not start");
    }
    return 1;
}
