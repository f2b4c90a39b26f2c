/*
 * Runs the settings window and its panes as real widgets on a SettingsWorld fixture. A test takes
 * an AppState from make(), builds the window or a single pane on it, and finds child widgets by
 * object name. Input arrives as clicks, emitted signals, or changes to preferences, schedule and
 * update snapshots; results are read back from the widgets, the state and the fixture's records.
 * The fixture can hold background work such as a login read, an export or a cache clearing, and
 * the test decides when it goes on. The link opener, the theme and the environment outlive a test,
 * so the tests that change them put them back at the end.
 */
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "services/export/FileRevealer.hpp"
#include "services/usage/UsageBuildSettings.hpp"
#include "settings/GeneralSettingsPane.hpp"
#include "settings/SettingsFixtures.hpp"
#include "settings/SettingsLayout.hpp"
#include "settings/SettingsView.hpp"
#include "settings/StorageSettingsPane.hpp"
#include "settings/WallpaperSettingsPane.hpp"
#include "settings/model/SupportSharing.hpp"
#include "settings/model/WallpaperSettingsSource.hpp"
#include "support/Url.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;
using ovra::fixtures::ScopedFolderOpener;
using ovra::fixtures::SettingsWorld;
using ovra::fixtures::waitFor;

namespace {

// Searches the whole tree below root and gives null when no child has both that name and that
// type. Callers mostly use the result at once, so the object names in the panes and the names here
// have to change together.
template <class T>
T* find(QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

// Reads the titles in display order, so comparing the list checks the tabs' order, their number
// and their language in one go.
QStringList tabTitles(const SettingsView& view) {
    QStringList out;
    for (int i = 0; i < view.tabBar()->count(); ++i) out << view.tabBar()->tabText(i);
    return out;
}

// A folder that does not exist gives an empty list too, so an empty result also covers an export
// that never created the folder.
QStringList csvFiles(const QString& folder) { return QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files); }

}  // namespace

// Goes through what can change while the window is open: the language, the Updates tab coming and
// going, and the current tab. The opacity is set before the window is built, so the window has to
// take up the stored value and not just later changes.
TEST(SettingsView, TabsFollowLanguageUpdatesAndOpacity) {
    SettingsWorld w;
    AppState& state = w.make();
    state.preferenceOptions().windowOpacity.set(WindowOpacity{0.5});
    SettingsView view(state, *w.updates, &w.tray);
    view.show();
    EXPECT_EQ(tabTitles(view), (QStringList{"General", "Wallpaper", "Storage", "Support"}));
    // QWidget keeps its opacity in steps of 1/255, so 0.5 is stored as 127 and comes back as about
    // 0.498; hence the tolerance.
    EXPECT_NEAR(view.windowOpacity(), 0.5, 0.01);
    EXPECT_EQ(view.width(), 620);

    // The snapshot and the language change one after the other, with no turn of the event loop
    // before the titles are read. The window therefore has to rebuild its tabs inside the calls,
    // and Updates has to land between Storage and Support.
    UpdateSnapshot available = w.updates->snapshot();
    available.isAvailable = true;
    w.updates->replaceSnapshot(available);
    state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    EXPECT_EQ(tabTitles(view), (QStringList{"一般", "壁紙", "ストレージ", "アップデート", "サポート"}));
    available.isAvailable = false;
    w.updates->replaceSnapshot(available);
    EXPECT_EQ(view.tabBar()->count(), 4);

    // Each pane is at least 220 tall; the window keeps one height on every
    // tab, that of the tallest pane, so it never jumps as tabs change.
    // (Texts changed above while panes were hidden; a pane's new size is
    // certain once it has been shown, so the second round holds the rule.)
    for (SettingsTab tab : {SettingsTab::general, SettingsTab::wallpaper, SettingsTab::storage, SettingsTab::support}) {
        // This first round just shows each pane once; processEvents lets the posted layout
        // requests run, so the Japanese texts have given the panes their new sizes before a height
        // is taken as the reference.
        view.selectTab(tab);
        QApplication::processEvents();
    }
    view.selectTab(SettingsTab::support);
    QApplication::processEvents();
    EXPECT_GE(view.pane(SettingsTab::support)->height(), 220);
    const int height = view.height();
    for (SettingsTab tab : {SettingsTab::general, SettingsTab::wallpaper, SettingsTab::storage, SettingsTab::support}) {
        view.selectTab(tab);
        QApplication::processEvents();
        EXPECT_EQ(view.height(), height) << int(tab);
        int tallest = 0;
        // The size hints of hidden panes count as well, since the tallest pane sets the height for
        // the one being shown. Updates is left out because its tab was taken away above.
        for (SettingsTab other :
             {SettingsTab::general, SettingsTab::wallpaper, SettingsTab::storage, SettingsTab::support})
            tallest = std::max(tallest, view.pane(other)->sizeHint().height());
        EXPECT_EQ(view.pane(tab)->height(), tallest) << int(tab);
    }
}

// Feeds the pane three snapshots in turn and checks which controls each one enables. The checks
// follow replaceSnapshot directly, so the pane must refresh within that call.
TEST(SettingsView, UpdatePaneFollowsTheSnapshot) {
    SettingsWorld w;
    AppState& state = w.make();
    UpdateSnapshot s = w.updates->snapshot();
    s.isAvailable = true;
    // A check cannot be started now, so the Check Now button must be off, although the tab itself
    // is there because an update is available.
    s.canCheckForUpdates = false;
    s.automaticallyChecksForUpdates = true;
    s.automaticallyDownloadsUpdates = true;
    // This comes before the view is built and selectTab is called, because the Updates tab exists
    // only while the snapshot says an update is available.
    w.updates->replaceSnapshot(s);
    SettingsView view(state, *w.updates, &w.tray);
    view.selectTab(SettingsTab::updates);
    view.show();
    QWidget& pane = *view.pane(SettingsTab::updates);
    EXPECT_EQ(find<QLabel>(pane, "settings.updates.version")->text(), QStringLiteral("Ovra 2.0.1"));
    EXPECT_FALSE(find<QPushButton>(pane, "settings.updates.checkNow")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(pane, "settings.updates.automaticDownloads")->isEnabled());
    EXPECT_TRUE(find<QLabel>(pane, "settings.updates.notice")->isVisible());
    // An install location that cannot be written overrides the preferences: both boxes go off
    // although the snapshot still has automatic checks and downloads turned on, and the notice
    // tells the user what to do.
    s.installLocation.issues = {InstallLocationIssue::readOnlyVolume};
    w.updates->replaceSnapshot(s);
    EXPECT_FALSE(find<QCheckBox>(pane, "settings.updates.automaticChecks")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(pane, "settings.updates.automaticDownloads")->isEnabled());
    EXPECT_EQ(find<QLabel>(pane, "settings.updates.notice")->text(),
              QStringLiteral("To receive updates, move Ovra to a folder you can write to and reopen it."));
    s.installLocation.issues.clear();
    // Compared with the first snapshot only this field differs, so the notice and the downloads
    // box both depend on automatic checks. The downloads box is disabled but stays ticked: the
    // stored choice is still shown, and is there when checks are turned on again.
    s.automaticallyChecksForUpdates = false;
    w.updates->replaceSnapshot(s);
    EXPECT_FALSE(find<QCheckBox>(pane, "settings.updates.automaticDownloads")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(pane, "settings.updates.automaticDownloads")->isChecked());
    EXPECT_FALSE(find<QLabel>(pane, "settings.updates.notice")->isVisible());
}

// Compares two panes on the same AppState that differ in the tray probe they get: the fixture's,
// which reports no tray at first, and one that has a tray from the start.
TEST(GeneralSettingsPane, WithoutATrayTheSettingIsDisabledWithItsNote) {
    SettingsWorld w;
    AppState& state = w.make();
    // The fixture holds the pane's initial launch-at-login read until this call; letting it go
    // here keeps it from staying in flight while the tray options are checked.
    w.launch->releaseRead();
    GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &w.tray);
    pane.show();
    auto* show = find<QCheckBox>(pane, "settings.general.showTrayIcon");
    EXPECT_FALSE(show->isEnabled());
    EXPECT_FALSE(show->isChecked());
    auto* note = find<QLabel>(pane, "settings.general.trayNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("This desktop shows no tray icons; open the panel from the main window."));
    // The text size goes with the tray option it belongs to.
    EXPECT_FALSE(find<QWidget>(pane, "settings.general.textSize")->isEnabled());

    // A host that shows up later asks for a restart.
    w.tray.setAvailableNow(true);
    // The note changes inside setAvailableNow, so no wait is needed.
    EXPECT_EQ(note->text(), QStringLiteral("Restart Ovra to show the tray icon."));

    // Declared before the pane that gets its address, so it is destroyed after that pane.
    TrayHostProbe tray(true, true);
    GeneralSettingsPane withTray(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &tray);
    withTray.show();
    EXPECT_TRUE(find<QCheckBox>(withTray, "settings.general.showTrayIcon")->isEnabled());
    EXPECT_FALSE(find<QLabel>(withTray, "settings.general.trayNote")->isVisible());
    // With a tray present the text size follows the preference: setting it to false disables the
    // control. The click below then goes the other way, from the box into the preference, and
    // enables the control again.
    state.preferenceOptions().showMenuBarIcon.set(false);
    EXPECT_FALSE(find<QWidget>(withTray, "settings.general.textSize")->isEnabled());
    find<QCheckBox>(withTray, "settings.general.showTrayIcon")->click();
    EXPECT_TRUE(state.preferenceOptions().showMenuBarIcon.get());
    EXPECT_TRUE(find<QWidget>(withTray, "settings.general.textSize")->isEnabled());
}

// Runs the pane with and without a report address and checks that the switch and its description
// agree. Other builds skip the test, since the environment variable has no effect there.
TEST(GeneralSettingsPane, ABuildThatSendsNoUsageDataSaysSoInsteadOfOfferingTheSwitch) {
    // Debug builds take their report address from OVRA_USAGE_ENDPOINT only.
    if (!usage::isDebugBuild) GTEST_SKIP() << "needs a debug build";
    // A null endpoint means the variable is unset for that round; the same field also decides
    // below whether the switch is expected to be visible.
    struct Case {
        const char* endpoint;
        AppLanguage language;
        const char* description;
    };
    const Case cases[] = {
        {nullptr, AppLanguage::english, "This build of Ovra sends no usage data."},
        {nullptr, AppLanguage::japanese, "このビルドのOvraは利用状況データを送信しません。"},
        {"https://usage.invalid/api/usage", AppLanguage::english,
         "Counts which features are used to help improve Ovra. No account, device identifier, or artwork title is "
         "sent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // The variable is set or removed before anything of this round is built, so a round never
        // starts with the address of the one before.
        if (c.endpoint)
            qputenv("OVRA_USAGE_ENDPOINT", c.endpoint);
        else
            qunsetenv("OVRA_USAGE_ENDPOINT");
        SettingsWorld w;
        AppState& state = w.make();
        w.launch->releaseRead();
        state.preferenceOptions().languagePreference.set(
            c.language == AppLanguage::japanese ? LanguagePreference::japanese : LanguagePreference::english);
        GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(),
                                 &w.tray);
        pane.show();
        // isVisible is true only when the parents are shown too, so without the show() above this
        // would be false in every round.
        EXPECT_EQ(find<QCheckBox>(pane, "settings.privacy.shareUsageData")->isVisible(), c.endpoint != nullptr);
        EXPECT_EQ(find<QLabel>(pane, "settings.privacy.description")->text(), QString::fromUtf8(c.description));
    }
    // The environment belongs to the whole process; without this line the address of the last case
    // would still be set for the tests that follow.
    qunsetenv("OVRA_USAGE_ENDPOINT");
}

// Checks the drawn pixels and not just the palette, because a link can have the right palette and
// still paint its letters with another role.
TEST(GeneralSettingsPane, ThePrivacyPolicyReadsAsALink) {
    SettingsWorld w;
    AppState& state = w.make();
    w.launch->releaseRead();
    GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &w.tray);
    pane.show();
    auto* link = find<UnderlineLink>(pane, "settings.privacy.policy");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isLinkColored());
    // Its letters are drawn in the link colour, not in the text colour.
    const QColor linkColor = link->palette().color(QPalette::Link);
    // If both roles had the same colour, counting pixels would prove nothing, so the test stops
    // here in that case.
    ASSERT_NE(linkColor, link->palette().color(QPalette::WindowText));
    const QImage shot = link->grab().toImage();
    int inLinkColor = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // Antialiasing blends the letters' edges with the background, so a pixel counts when
            // each channel is less than 24 away: for a channel of 100, the values 77 to 123 pass.
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - linkColor.red()) < 24 && std::abs(c.green() - linkColor.green()) < 24 &&
                std::abs(c.blue() - linkColor.blue()) < 24)
                ++inLinkColor;
        }
    // A few stray matches are not enough; the strokes of a line of text give well over ten such
    // pixels.
    EXPECT_GT(inLinkColor, 10);
}

// Steps the sliders the way the arrow keys do and checks that the spoken percentage and the stored
// fraction stay together, including at the upper end.
TEST(GeneralSettingsPane, SlidersStepInWholePercents) {
    SettingsWorld w;
    AppState& state = w.make();
    w.launch->releaseRead();
    GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &w.tray);
    pane.show();
    auto* opacity = find<QSlider>(pane, "settings.general.opacity");
    opacity->setValue(50);
    QStringList printed;
    // The text is recorded before the step, so entry i shows the value after i steps: entry 0 is
    // 50%, entry 10 is 50 + 10 * 5 = 100%. Entry 11 comes after one step too many and must still
    // read 100%.
    for (int i = 0; i < 12; ++i) {
        printed << find<QSlider>(pane, "settings.general.opacity")->accessibleDescription();
        opacity->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    EXPECT_EQ(printed.size(), 12);
    EXPECT_EQ(printed.first(), QStringLiteral("50%"));
    EXPECT_EQ(printed[10], QStringLiteral("100%"));
    EXPECT_EQ(printed[11], QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(state.preferenceOptions().windowOpacity.get().value, 1.0);
    auto* scale = find<QSlider>(pane, "settings.general.textScale");
    scale->setValue(80);
    // Five steps of 10 lead from 80 to 130, which is stored as the fraction 1.3.
    for (int i = 0; i < 5; ++i) scale->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(state.preferenceOptions().menuBarTextScale.get().value, 1.3);
    EXPECT_EQ(scale->accessibleDescription(), QStringLiteral("130%"));
}

// Lets the initial read, two quick clicks and their answers overlap, with the fixture deciding the
// order in which they end. The box must follow the user's last click until the system answers that
// very request.
TEST(GeneralSettingsPane, LaunchAtLoginRacesEndOnTheNewestRequest) {
    SettingsWorld w;
    AppState& state = w.make();
    w.launch->systemState = false;
    GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &w.tray);
    pane.show();
    auto* box = find<QCheckBox>(pane, "settings.general.launchAtLogin");
    // A click before the initial read returns: the late read does not undo it.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);  // and off again at once
    EXPECT_FALSE(box->isChecked());
    // Each click gave a new request, numbered 1 and 2; the pending one is the newest, and it stays
    // set until its own answer arrives.
    EXPECT_EQ(pane.launchAtLoginSwitch().request()->id, 2);
    w.launch->releaseRead();
    // First the read has to finish on the thread pool, then processEvents delivers its result to
    // this thread. Without both steps the check below could pass simply because the result had not
    // arrived yet.
    ASSERT_TRUE(waitFor([&] { return !QThreadPool::globalInstance()->activeThreadCount(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isChecked());
    // Both changes reached the service in the order of the clicks, though the first was already
    // out of date. The numbers given to answer() are positions in this list: 0 is the "on"
    // request, 1 the "off" request.
    ASSERT_EQ(w.launch->asked, (std::vector<bool>{true, false}));
    // The first change ends late with success: dropped.
    w.launch->answer(0, true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isChecked());
    // This answers the newest request, so it settles the switch and request() becomes empty.
    w.launch->answer(1, false);
    ASSERT_TRUE(waitFor([&] { return !pane.launchAtLoginSwitch().request(); }));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(find<QLabel>(pane, "settings.general.launchAtLoginError")->isVisible());

    // A refusal shows the system's state and its sentence; the next click clears it.
    QTest::mouseClick(box, Qt::LeftButton);
    // answer() counts over the whole test, so this third change is number 2, whatever id the
    // switch itself gave the request.
    w.launch->answer(2, false, QStringLiteral("The autostart folder cannot be written."));
    auto* error = find<QLabel>(pane, "settings.general.launchAtLoginError");
    ASSERT_TRUE(waitFor([&] { return error->isVisible(); }));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(error->accessibleName(), QStringLiteral("The autostart folder cannot be written."));
    QTest::mouseClick(box, Qt::LeftButton);
    // No wait here: the error has to go with the click itself, before the service has answered.
    EXPECT_FALSE(error->isVisible());
    // Settles the last change, so that no request is left open when the pane is destroyed.
    w.launch->answer(3, true);
    ASSERT_TRUE(waitFor([&] { return !pane.launchAtLoginSwitch().request(); }));
}

// Uses the real backend in a temporary folder, so the whole path is covered: click, request, file
// on disk, answer and box. The second half makes the file system refuse.
TEST(GeneralSettingsPane, LaunchAtLoginWritesARealAutostartEntry) {
    SettingsWorld w;
    QTemporaryDir config;
    auto backend =
        std::make_shared<XdgAutostartBackend>(config.path(), QStringList{}, QStringLiteral("/opt/Ovra/ovra"));
    // Replaced before make() so that the state and the pane work with this service. The last
    // function turns an exception into a sentence in the given language, which is how a refusal
    // becomes text for the user.
    w.launchService = std::make_shared<LaunchAtLoginService>(
        backend, [] { return AppLanguage::english; },
        [](AppLanguage language, std::exception_ptr failure) { return L10n(language).errorDescription(failure); });
    AppState& state = w.make();
    GeneralSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.sharedLaunchAtLogin(), &w.tray);
    pane.show();
    // Waits for the initial read, which runs on the thread pool, so the first click does not race
    // with it.
    ASSERT_TRUE(waitFor([&] { return !QThreadPool::globalInstance()->activeThreadCount(); }));
    auto* box = find<QCheckBox>(pane, "settings.general.launchAtLogin");
    const QString entry = config.path() + QStringLiteral("/autostart/app.ovra.Ovra.desktop");
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !pane.launchAtLoginSwitch().request(); }));
    EXPECT_TRUE(box->isChecked());
    ASSERT_TRUE(QFile::exists(entry));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=/opt/Ovra/ovra"));
    file.close();
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !pane.launchAtLoginSwitch().request(); }));
    EXPECT_FALSE(box->isChecked());
    // Asks the backend as well as the box, because the box alone would not show an entry left
    // behind on disk.
    EXPECT_FALSE(backend->isRegistered());

    // "autostart" is a file: the system refuses and the pane says why.
    QDir(config.path()).removeRecursively();
    QDir().mkpath(config.path());
    QFile blocker(config.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !pane.launchAtLoginSwitch().request(); }));
    EXPECT_FALSE(box->isChecked());
    auto* error = find<QLabel>(pane, "settings.general.launchAtLoginError");
    EXPECT_TRUE(error->isVisible());
    // The wording depends on the system's error, so it is enough that there is some sentence.
    EXPECT_FALSE(error->accessibleName().isEmpty());
}

// Two requests in quick succession both run, but the user sees one result: one opened folder and
// one file. Hiding and showing the pane afterwards must not start a third run.
TEST(StorageSettingsPane, TwoQuickExportsRevealOneFileAndShowingAgainWritesNothing) {
    SettingsWorld w;
    AppState& state = w.make();
    // The export button is enabled only when something is saved, so one like is needed first.
    state.library().toggleLike("a1");
    std::vector<QUrl> opened;
    // Records the address in place of opening a file manager; returning true reports that the
    // folder was opened.
    ScopedFolderOpener folderOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    StorageSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                             state.savedArtworkCSVExporter());
    pane.show();
    auto* button = find<QPushButton>(pane, "settings.storage.export");
    ASSERT_TRUE(button->isEnabled());
    int settled = 0;
    QObject::connect(&pane, &StorageSettingsPane::exportSettled, [&] { ++settled; });
    // Called directly and not by mouse, since the button is disabled while an export runs and
    // would ignore the second click.
    pane.exportClicked();
    pane.exportClicked();
    // Waits for both runs to settle. The newest may finish first, and a late reveal or a second
    // file from the older run would be missed if the test went on as soon as the pane shows
    // success.
    ASSERT_TRUE(waitFor([&] { return pane.exportRequests().showsExported() && settled >= 2; }));
    EXPECT_EQ(w.exporter->runs.load(), 2);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(csvFiles(w.downloads.path() + "/Downloads").size(), 1);
    EXPECT_EQ(find<QLabel>(pane, "settings.storage.exportDescription")->text(),
              QStringLiteral("Exported to Downloads"));

    pane.hide();
    pane.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.exporter->runs.load(), 2);
    EXPECT_EQ(opened.size(), 1u);
}

// A failed run must leave the pane as it was, with the button ready for another try; the error
// goes to the shared messages and not into the description.
TEST(StorageSettingsPane, AFailedWriteKeepsTheDescriptionAndReportsTheError) {
    SettingsWorld w;
    AppState& state = w.make();
    state.library().toggleLike("a1");
    w.exporter->failWith = std::runtime_error("disk");
    StorageSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                             state.savedArtworkCSVExporter());
    pane.show();
    pane.exportClicked();
    // Waits for the busy state to end, since showsExported would never become true after a
    // failure.
    ASSERT_TRUE(waitFor([&] { return !pane.exportRequests().isExporting(); }));
    EXPECT_TRUE(state.messages().lastErrorMessage().has_value());
    EXPECT_EQ(find<QLabel>(pane, "settings.storage.exportDescription")->text(),
              QStringLiteral("Export a CSV to your Downloads folder."));
    EXPECT_TRUE(find<QPushButton>(pane, "settings.storage.export")->isEnabled());
}

// Hiding the pane cancels the run in progress. A cancelled run is neither a success nor a failure:
// no error, no "exported" text and no file.
TEST(StorageSettingsPane, LeavingThePaneMidExportReportsNothing) {
    SettingsWorld w;
    AppState& state = w.make();
    state.library().toggleLike("a1");
    w.exporter->hold = true;
    StorageSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                             state.savedArtworkCSVExporter());
    pane.show();
    pane.exportClicked();
    // Blocks until the run has reached the fixture's hold, so the hide below falls in the middle
    // of the export. No events are processed meanwhile, so exportClicked must have started the run
    // by itself.
    w.exporter->heldRuns.acquire();
    EXPECT_FALSE(find<QPushButton>(pane, "settings.storage.export")->isEnabled());
    // Has to come before resume.release(); otherwise the run could finish normally before it is
    // cancelled.
    pane.hide();
    w.exporter->resume.release();
    ASSERT_TRUE(waitFor([&] { return !pane.exportRequests().isExporting(); }));
    EXPECT_FALSE(state.messages().lastErrorMessage());
    EXPECT_FALSE(pane.exportRequests().showsExported());
    EXPECT_TRUE(find<QPushButton>(pane, "settings.storage.export")->isEnabled());
    EXPECT_TRUE(csvFiles(w.downloads.path() + "/Downloads").isEmpty());
}

// Destroys the window while an export and a launch-at-login change are still running, then lets
// both end. Their results arrive when the panes are gone and must not touch them or report an
// error.
TEST(StorageSettingsPane, ClosingSettingsDuringAnExportIsClean) {
    SettingsWorld w;
    AppState& state = w.make();
    state.library().toggleLike("a1");
    w.exporter->hold = true;
    w.launch->releaseRead();
    {
        // Created with new because WA_DeleteOnClose makes the window delete itself after close();
        // an object on the stack would be destroyed twice.
        auto* view = new SettingsView(state, *w.updates, &w.tray);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->selectTab(SettingsTab::storage);
        view->show();
        // The cast is unchecked, so the tab and the pane type must belong together.
        static_cast<StorageSettingsPane*>(view->pane(SettingsTab::storage))->exportClicked();
        w.exporter->heldRuns.acquire();
        // A launch-at-login change in flight as well.
        view->selectTab(SettingsTab::general);
        static_cast<GeneralSettingsPane*>(view->pane(SettingsTab::general))->updateLaunchAtLogin(true);
        view->close();
        // close() only posts the deletion, and processEvents does not carry out such a deletion
        // here. Sending the event by hand destroys the window now, with both jobs still in flight.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    w.exporter->resume.release();
    w.launch->answer(0, true);
    // The workers must end first; the processEvents that follows then delivers whatever they
    // queued for the destroyed panes, which is the moment this test is about.
    ASSERT_TRUE(waitFor([&] { return !QThreadPool::globalInstance()->activeThreadCount(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(state.messages().lastErrorMessage());
}

TEST(StorageSettingsPane, ClearShowsItsBusyStateThenStays) {
    SettingsWorld w;
    AppState& state = w.make();
    StorageSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.library(), state.messages(),
                             state.savedArtworkCSVExporter());
    pane.show();
    EXPECT_FALSE(find<QPushButton>(pane, "settings.storage.export")->isEnabled());  // nothing saved
    auto* clear = find<QPushButton>(pane, "settings.storage.clearCache");
    // The fixture keeps the clearing open until finish() is called, so the busy text and the
    // disabled button can be checked without a race.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(clear->text(), QStringLiteral("Clearing…"));
    EXPECT_FALSE(clear->isEnabled());
    w.world.cache->clearing->finish();
    ASSERT_TRUE(waitFor([&] { return pane.showsCacheCleared(); }));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(find<QLabel>(pane, "settings.storage.cacheCleared")->isVisible());
}

// The picker offers fewer choices than the schedule can hold, and it must neither change a choice
// it cannot show nor forget the last movement.
TEST(WallpaperSettingsPane, PoolPickerRemembersTheMovement) {
    SettingsWorld w;
    AppState& state = w.make();
    state.wallpaper().updateSelectionMode(SelectionMode::forTheme(Theme::abstract));
    WallpaperSettingsPane pane(state.shownLanguage(), state.preferenceOptions(), state.wallpaper());
    pane.show();
    auto* source = find<QComboBox>(pane, "settings.wallpaper.source");
    auto* movement = find<QComboBox>(pane, "settings.wallpaper.movement");
    EXPECT_EQ(source->currentText(), QStringLiteral("Recommended for today"));
    EXPECT_FALSE(movement->isVisible());
    // A theme has no entry of its own and is shown as the recommended one. Building the pane must
    // not write that back, or just opening the settings would replace the theme.
    EXPECT_EQ(state.wallpaper().schedule().selectionMode, SelectionMode::forTheme(Theme::abstract));

    state.wallpaper().updateSelectionMode(SelectionMode::forMovement(Movement::baroque));
    EXPECT_TRUE(movement->isVisible());
    EXPECT_EQ(source->currentText(), QStringLiteral("A specific movement"));
    // QComboBox sends activated only when a user picks an entry, not when code sets the index. The
    // test therefore emits the signal itself to stand for the user's choice.
    source->activated(source->findData(static_cast<int>(WallpaperSettingsSource::likes)));
    EXPECT_EQ(state.wallpaper().schedule().selectionMode, SelectionMode::likes());
    EXPECT_FALSE(movement->isVisible());
    // Choosing the movement source again brings back baroque and not some default: the pane kept
    // it while the schedule was set to likes and held no movement.
    source->activated(source->findData(static_cast<int>(WallpaperSettingsSource::movement)));
    EXPECT_EQ(state.wallpaper().schedule().selectionMode, SelectionMode::forMovement(Movement::baroque));

    auto* frequency = find<QComboBox>(pane, "settings.wallpaper.frequency");
    auto* daily = find<QLabel>(pane, "settings.wallpaper.dailyDescription");
    EXPECT_FALSE(daily->isVisible());
    EXPECT_TRUE(frequency->accessibleDescription().isEmpty());
    frequency->activated(frequency->findData(static_cast<int>(RotationFrequency::daily)));
    EXPECT_TRUE(daily->isVisible());
    EXPECT_FALSE(frequency->accessibleDescription().isEmpty());
    EXPECT_NE(find<QCheckBox>(pane, "settings.content.showSensitiveArtworks"), nullptr);
}

TEST(SettingsView, TheWindowGrowsWhenARowAppearsInsteadOfSqueezingThePane) {
    SettingsWorld w;
    AppState& state = w.make();
    SettingsView view(state, *w.updates, &w.tray);
    view.selectTab(SettingsTab::wallpaper);
    view.show();
    QWidget& pane = *view.pane(SettingsTab::wallpaper);
    auto* sensitive = find<QCheckBox>(pane, "settings.content.showSensitiveArtworks");
    // The height with neither extra row; the end of the test expects exactly this value again.
    const int before = view.height();
    // Every pane gets the tallest pane's height, and none is ever squeezed.
    const auto fitted = [&] {
        int tallest = 0;
        for (SettingsTab tab :
             {SettingsTab::general, SettingsTab::wallpaper, SettingsTab::storage, SettingsTab::support})
            tallest = std::max(tallest, view.pane(tab)->sizeHint().height());
        return pane.height() == tallest && pane.height() >= pane.sizeHint().height() &&
               sensitive->height() >= sensitive->sizeHint().height();
    };
    ASSERT_TRUE(fitted());

    // The Movement row and the daily note each make the pane taller.
    state.wallpaper().updateSelectionMode(SelectionMode::forMovement(Movement::baroque));
    // The comparison allows an equal height: the window follows the tallest pane, so a new row
    // makes no difference while another pane is still taller. The wait gives the event loop time
    // to lay out the new row.
    ASSERT_TRUE(waitFor([&] { return view.height() >= before && fitted(); }));
    const int withMovement = view.height();
    state.wallpaper().updateFrequency(RotationFrequency::daily);
    ASSERT_TRUE(waitFor([&] { return view.height() >= withMovement && fitted(); }));
    // And back when they go.
    state.wallpaper().updateSelectionMode(SelectionMode::likes());
    state.wallpaper().updateFrequency(RotationFrequency::off);
    // With likes and no rotation both rows are gone, so here the height must be equal; a window
    // that could only grow would fail.
    ASSERT_TRUE(waitFor([&] { return view.height() == before && fitted(); }));
}

TEST(SupportSettingsPane, LinksOpenThroughTheOneHelperAndCopyLinkCopies) {
    SettingsWorld w;
    AppState& state = w.make();
    std::vector<QUrl> opened;
    // Catches the addresses so that no browser starts. The function refers to the local vector and
    // the opener is global, so it has to be cleared before the test ends.
    ExternalLink::setOpenerForTesting([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    SettingsView view(state, *w.updates, &w.tray);
    view.selectTab(SettingsTab::support);
    view.show();
    QWidget& pane = *view.pane(SettingsTab::support);
    const SupportSharing& links = SupportSharing::ovra();
    ASSERT_TRUE(links.hasSite());
    QTest::mouseClick(find<QPushButton>(pane, "settings.support.feedback"), Qt::LeftButton);
    state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    QTest::mouseClick(find<QPushButton>(pane, "settings.support.post"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    // FullyEncoded keeps the %XX sequences as they are; the default form decodes some of them and
    // would not match the plain string.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(), links.supportURL);
    const std::string post = opened[1].toString(QUrl::FullyEncoded).toStdString();
    EXPECT_EQ(post, links.xPostURL("あなたのデスクトップに、小さな美術館を。", AppLanguage::japanese));
    // The site address is a value inside the query, so its slash is encoded: "/ja" appears as
    // "%2Fja".
    EXPECT_NE(post.find("%2Fja"), std::string::npos);

    QTest::mouseClick(find<QPushButton>(pane, "settings.support.copyLink"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), links.siteURLFor(AppLanguage::japanese));
    auto* description = find<QLabel>(pane, "settings.support.shareDescription");
    EXPECT_EQ(description->text(), QStringLiteral("リンクをコピーしました"));
    // The "copied" text is taken back by a delayed call, which the fixture collects so that no
    // real time passes. The newest one, at size - 1, belongs to the click above.
    w.world.delayed.run(w.world.delayed.calls->size() - 1);
    EXPECT_EQ(description->text(), QStringLiteral("Ovraを気に入ったら、ぜひ共有してください。"));
    ExternalLink::setOpenerForTesting({});
}

TEST(SettingsView, EscapeClosesItAndItOpensInsideTheScreen) {
    SettingsWorld w;
    AppState& state = w.make();
    SettingsView view(state, *w.updates, &w.tray);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Leaves a strip about 50 by 40 pixels on the screen. The move comes before show(), so it is
    // the opening of the window that must bring it back.
    view.move(area.right() - 50, area.bottom() - 40);  // mostly off the screen
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Placed back on the screen (as far as its size allows).
    const QRect frame = view.frameGeometry();
    EXPECT_GE(frame.left(), area.left());
    EXPECT_GE(frame.top(), area.top());
    // On either axis the window fits on the screen or, if it is larger than the screen, starts at
    // the left or top edge, so its beginning can still be reached.
    EXPECT_TRUE(frame.right() <= area.right() || frame.left() == area.left());
    EXPECT_TRUE(frame.bottom() <= area.bottom() || frame.top() == area.top());
    view.activateWindow();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}

TEST(SupportSettingsPane, AnAddressNoBrowserTookIsShownInItsRow) {
    SettingsWorld w;
    AppState& state = w.make();
    bool browserAnswers = false;
    // The function refers to the flag, so the test can let the browser answer later without
    // setting another opener.
    ExternalLink::setOpenerForTesting([&](const QUrl&) { return browserAnswers; });
    SettingsView view(state, *w.updates, &w.tray);
    view.selectTab(SettingsTab::support);
    view.show();
    QWidget& pane = *view.pane(SettingsTab::support);
    const SupportSharing& links = SupportSharing::ovra();
    auto* feedback = find<QLabel>(pane, "settings.support.feedbackDescription");
    auto* share = find<QLabel>(pane, "settings.support.shareDescription");
    // This is the English text; the language is set back to English further down before the two
    // are compared.
    const QString usual = feedback->text();

    QTest::mouseClick(find<QPushButton>(pane, "settings.support.feedback"), Qt::LeftButton);
    EXPECT_TRUE(feedback->text().startsWith(QStringLiteral("No web browser opened.")))
        << feedback->text().toStdString();
    // The address stands at the end of the message, so the user can still copy it into a browser
    // by hand.
    EXPECT_TRUE(feedback->text().endsWith(QString::fromStdString(links.supportURL)));
    QTest::mouseClick(find<QPushButton>(pane, "settings.support.post"), Qt::LeftButton);
    EXPECT_TRUE(share->text().contains(QStringLiteral("No web browser opened.")));
    // The message already on show has to change language too, so the row must remember that
    // opening failed and not just keep a finished sentence.
    state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    EXPECT_TRUE(feedback->text().startsWith(QStringLiteral("ウェブブラウザを開けませんでした。")));

    // A browser that answers the next time: the row says its usual text again.
    browserAnswers = true;
    state.preferenceOptions().languagePreference.set(LanguagePreference::english);
    QTest::mouseClick(find<QPushButton>(pane, "settings.support.feedback"), Qt::LeftButton);
    EXPECT_EQ(feedback->text(), usual);
    ExternalLink::setOpenerForTesting({});
}

// Open Settings follows the appearance at once, light to dark and back: its
// background, its descriptions' grey and its captions.
TEST(SettingsView, FollowsAnAppearanceChangeWhileOpen) {
    SettingsWorld w;
    AppState& state = w.make();
    SettingsView view(state, *w.updates, &w.tray);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* description = find<QLabel>(view, "settings.privacy.description");
    ASSERT_TRUE(description);
    // Takes one pixel near the lower left corner, where the window shows its plain background.
    // Each call draws the window again, so it sees the present colours.
    const auto background = [&] { return view.grab().toImage().pixelColor(4, view.height() - 4); };
    for (AppearancePreference appearance : {AppearancePreference::dark, AppearancePreference::light}) {
        UiTheme::instance().setAppearance(appearance);
        QApplication::processEvents();
        const bool dark = appearance == AppearancePreference::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        // Lightness runs from 0 to 255, and below 128 counts as dark. Comparing it with the flag
        // checks both directions: dark must be dark and light must not be.
        EXPECT_EQ(background().lightness() < 128, dark);
        EXPECT_EQ(description->palette().color(QPalette::WindowText).rgba(), UiTheme::instance().secondary().rgba());
    }
    // The theme is shared by the whole process, so later tests would otherwise run with the light
    // appearance.
    UiTheme::instance().setAppearance(AppearancePreference::system);
}
