// Ovra's entry point: one instance per session, then the composition root.
#include <QApplication>

#include <cstdio>
#include <exception>

#include "composition/FirstPaintProbe.hpp"
#include "composition/OvraComposition.hpp"
#include "composition/SingleInstanceGuard.hpp"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ovra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ovra"));
    QApplication::setDesktopFileName(QStringLiteral("ovra"));

    ovra::SingleInstanceGuard guard(ovra::SingleInstanceGuard::defaultFolder());
    if (guard.acquire() == ovra::SingleInstanceGuard::Role::secondary) return 0;

    // Closing the window keeps Ovra (and its rotation) running; Quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        ovra::OvraComposition composition(ovra::AppDistribution::direct);
        QObject::connect(&guard, &ovra::SingleInstanceGuard::activationRequested, &composition,
                         &ovra::OvraComposition::showMainWindow);
        composition.showMainWindow();
        ovra::FirstPaintProbe::installIfRequested(composition.mainWindow());
        return QApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovra: could not start: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "ovra: could not start\n");
    }
    return 1;
}
