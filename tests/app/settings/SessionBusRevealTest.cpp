// Runs on a private session bus (ovraapp_session_bus): a fake file manager
// owns org.freedesktop.FileManager1.
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include "services/export/FileRevealer.hpp"
#include "settings/SettingsFixtures.hpp"
#include "settings/StorageSettingsPane.hpp"
#include "support/FakeBusServices.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;
using namespace ovra::fixtures;

TEST(SessionBusReveal, TwoQuickExportsShowOneFileInTheFileManager) {
    BusServiceHost<FakeFileManager> fileManager(QStringLiteral("org.freedesktop.FileManager1"),
                                                QStringLiteral("/org/freedesktop/FileManager1"));
    ASSERT_TRUE(fileManager.isRegistered());
    int folderOpens = 0;
    // Counts the call and, as the count is raised before the comparison, returns true each time.
    ScopedFolderOpener folderOpener([&](const QUrl&) { return ++folderOpens > 0; });
    SettingsWorld w;
    AppState& state = w.make();
    state.library().toggleLike("a1");
    StorageSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                             state.savedArtworkCSVExporter());
    pane.show();
    // Declared before the clicks and raised by the signal, so that exports which settle later are
    // all counted.
    int settled = 0;
    QObject::connect(&pane, &StorageSettingsPane::exportSettled, [&] { ++settled; });
    // Both clicks come before the test waits on anything, so the second falls close behind the
    // first. Both must settle, yet only one file may be shown.
    pane.exportClicked();
    pane.exportClicked();
    // The file manager is called over the bus, so its count is awaited along with the two settled
    // exports.
    ASSERT_TRUE(waitFor([&] { return settled >= 2 && fileManager.object().showItemsCalls.load() >= 1; }));
    EXPECT_EQ(fileManager.object().showItemsCalls.load(), 1);
    EXPECT_EQ(folderOpens, 0);
    const QStringList items = fileManager.object().lastItems();
    ASSERT_EQ(items.size(), 1);
    // The file manager receives URLs, not plain paths.
    const QString path = QUrl(items[0]).toLocalFile();
    // Only the beginning of the file name is fixed.
    EXPECT_TRUE(path.startsWith(w.downloads.path() + QStringLiteral("/Downloads/ovra-saved-artworks-")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(pane.unrevealedPath().isEmpty());
}

// No fake file manager is registered here, which sends the pane on to the folder opener; that one
// returns false, leaving the path as the last resort.
TEST(SessionBusReveal, WithoutAFileManagerTheFolderOpensAndFailingThatThePathShows) {
    SettingsWorld w;
    AppState& state = w.make();
    state.library().toggleLike("a1");
    std::vector<QUrl> folders;
    ScopedFolderOpener folderOpener([&](const QUrl& url) {
        folders.push_back(url);
        return false;  // the desktop has no handler either
    });
    StorageSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                             state.savedArtworkCSVExporter());
    pane.show();
    int settled = 0;
    QObject::connect(&pane, &StorageSettingsPane::exportSettled, [&] { ++settled; });
    pane.exportClicked();
    ASSERT_TRUE(waitFor([&] { return settled >= 1; }, 10000));
    ASSERT_EQ(folders.size(), 1u);
    // The opener gets the folder that holds the export, not the file itself.
    EXPECT_EQ(folders[0], QUrl::fromLocalFile(w.downloads.path() + QStringLiteral("/Downloads")));
    EXPECT_FALSE(pane.unrevealedPath().isEmpty());
}
