// Ovra's entry point: its command line, one instance per session, then the
// composition root.
#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "composition/AccessibilityBusCheck.hpp"
#include "composition/CommandLine.hpp"
#include "composition/FirstPaintProbe.hpp"
#include "composition/IdleMemoryRelease.hpp"
#include "composition/OvraComposition.hpp"
#include "composition/SingleInstanceGuard.hpp"
#include "composition/TerminationSignals.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "services/identity/ApplicationIdentity.hpp"
#include "state/ResourcePreload.hpp"
#include "support/OvraCoreResources.hpp"
#include "ui/BrandMark.hpp"
#include "ui/FontConfigurationWarmUp.hpp"
#include "services/LogCategories.hpp"

int main(int argc, char* argv[]) {
    // --help and --version print and end here, with no display needed.
    if (const auto exitCode = ovra::CommandLine::handle(argc, argv)) return *exitCode;
    ovra::ProcessMemory::configureAllocator();
    ovra::OvraCoreResources::setInstalledData(OVRA_INSTALLED_DATA_DIRECTORY, OVRA_DATA_DIRECTORY_FROM_PROGRAM);
    QApplication::setApplicationName(QStringLiteral("Ovra"));
    // The catalogs and the font configuration are read while Qt starts. A
    // launch that finds Ovra running drops them unread when it ends.
    std::optional<ovra::ResourcePreload> preload;
    try {
        preload.emplace();
    } catch (const std::exception&) {
        // No thread to spare: the catalogs are read in the usual place.
    }
    std::optional<ovra::FontConfigurationWarmUp> fonts;
    fonts.emplace();

    // The tokens this launch was given, before Qt takes them out of the environment.
    const QVariantMap launchTokens = ovra::SingleInstanceGuard::platformDataFromEnvironment();
    QApplication application(argc, argv);
    // Asked now, answered while the services are built; settled before the
    // first widget (see AccessibilityBusCheck).
    ovra::AccessibilityBusCheck accessibility;
    accessibility.start();
    QApplication::setApplicationDisplayName(QStringLiteral("Ovra"));
    // The desktop entry (and its icon) has the application's id as its name.
    QApplication::setDesktopFileName(ovra::ApplicationIdentity::id());
    QApplication::setWindowIcon(ovra::BrandMark::applicationIcon());

    // One Ovra per session: a later launch asks the running one to show its
    // window and ends at once, without waiting for what it started reading.
    const auto guard = ovra::SingleInstanceGuard::live();
    guard->setLaunchTokens(launchTokens);
    switch (guard->acquire()) {
    case ovra::SingleInstanceGuard::Role::primary: break;
    case ovra::SingleInstanceGuard::Role::secondary: std::fflush(nullptr); std::_Exit(0);
    case ovra::SingleInstanceGuard::Role::unanswered: std::fflush(nullptr); std::_Exit(1);
    }
    // The desktop's colour scheme is read on the session bus while the
    // composition builds the services and the state.
    ovra::PlatformPreferences::readAhead();

    // Closing the window keeps Ovra (and its rotation) running; Quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        ovra::OvraComposition composition(ovra::AppDistribution::direct,
                                          preload ? preload->resources() : ovra::AppStateResources::bundled());
        accessibility.settle();
        QObject::connect(guard.get(), &ovra::SingleInstanceGuard::activationRequested, &composition,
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
