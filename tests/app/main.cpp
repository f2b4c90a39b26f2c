// The test program's entry: one QApplication for every test, then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "support/OvraCoreResources.hpp"
#include "viewers/MapTileSource.hpp"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The shipped art-history document is read once per process, as in the
    // application. Many tests run in one process, some with a fixture bundle
    // installed: the document is read here, from the shipped bundle, so that
    // no test's fixture decides what every later test sees.
    {
        const ovra::OvraCoreResources::ScopedOverride shipped(std::filesystem::path(OVRA_TESTS_DIR) / ".." /
                                                              "resources" / "OvraCore_OvraCore.bundle");
        ovra::ArtHistoryTimeline::curatedDocument();
    }
    // No test asks a public tile server: maps have no tile source unless a
    // test points them at its own server on 127.0.0.1.
    ovra::MapTileSettings::setForTesting(ovra::MapTileSettings{});
    return RUN_ALL_TESTS();
}
