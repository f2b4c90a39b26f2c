#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include "updatekit/InstallLocationPolicy.hpp"
#include "updatekit/UpdateModel.hpp"

using namespace ovra;
using Issue = InstallLocationIssue;

TEST(InstallLocationPolicy, JudgesTheStandardisedPath) {
    struct Case {
        const char* path;
        bool readOnly;
        std::set<Issue> issues;
    };
    const Case cases[] = {
        {"/Applications/Foo.app", false, {}},
        {"/Applications", false, {}},
        {"/Applications/Tools/Foo.app", false, {}},
        {"/Users/someone/Applications/Foo.app", false, {Issue::outsideApplications}},
        {"/ApplicationsOld/Foo.app", false, {Issue::outsideApplications}},
        {"/Applications/../tmp/Foo.app", false, {Issue::outsideApplications}},
        {"/Applications/./Foo.app", false, {}},
        {"/Applications/Foo.app", true, {Issue::readOnlyVolume}},
        {"/private/var/folders/x/AppTranslocation/ABC/d/Foo.app",
         false,
         {Issue::outsideApplications, Issue::appTranslocation}},
        {"/Volumes/Foo/AppTranslocation/X/Foo.app",
         true,
         {Issue::outsideApplications, Issue::readOnlyVolume, Issue::appTranslocation}},
    };
    for (const Case& c : cases) {
        const auto assessment = InstallLocationPolicy::assess(c.path, c.readOnly);
        EXPECT_EQ(assessment.issues, c.issues) << c.path;
        EXPECT_EQ(assessment.canEnableAutomaticUpdates(), c.issues.empty()) << c.path;
    }
}

TEST(UpdateChannelPolicy, BetaOnlyWhenAsked) {
    EXPECT_TRUE(UpdateChannelPolicy::allowedChannels(false).empty());
    const auto channels = UpdateChannelPolicy::allowedChannels(true);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channelText(*channels.begin()), "beta");
    EXPECT_EQ(updateChannel("beta"), UpdateChannel::beta);
    EXPECT_EQ(updateChannel("Beta"), std::nullopt);
}

TEST(AppVersion, ReadsTextValuesAndMarksTheRest) {
    EXPECT_EQ(AppVersion::from({{"CFBundleShortVersionString", std::string("1.2")}}), (AppVersion{"1.2", "—"}));
    EXPECT_EQ(AppVersion::from({}), (AppVersion{"—", "—"}));
    EXPECT_EQ(
        AppVersion::from({{"CFBundleShortVersionString", std::string("1.2")}, {"CFBundleVersion", std::int64_t{42}}}),
        (AppVersion{"1.2", "—"}));
    EXPECT_EQ(
        AppVersion::from({{"CFBundleShortVersionString", std::string(" 1.2 ")}, {"CFBundleVersion", std::string("7")}}),
        (AppVersion{" 1.2 ", "7"}));
    const AppVersion built = AppVersion::from(AppVersion::buildInfoDictionary());
    EXPECT_NE(built.shortVersion, "—");
    EXPECT_NE(built.build, "—");
}

namespace {

class FakeUpdater final : public SoftwareUpdater {
public:
    void start() override { started = true; }
    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return checks; }
    void setAutomaticallyChecksForUpdates(bool value) override {
        checks = value;
        ++writes;
    }
    bool automaticallyDownloadsUpdates() const override { return downloads; }
    void setAutomaticallyDownloadsUpdates(bool value) override {
        downloads = value;
        ++writes;
    }
    void checkForUpdates() override { ++checksStarted; }
    void setAllowedChannels(std::set<std::string> value) override { channels = std::move(value); }

    std::atomic<bool> canCheck{true};
    std::atomic<bool> checks{true};
    std::atomic<bool> downloads{true};
    bool started = false;
    int writes = 0;
    int checksStarted = 0;
    std::set<std::string> channels;
};

const AppVersion version{"0.1.0", "1"};

}  // namespace

TEST(UpdateModel, UnavailableModelDoesNothing) {
    auto model = UpdateModel::unavailable(version);
    QSignalSpy changed(model.get(), &UpdateModel::snapshotChanged);
    model->checkForUpdates();
    model->setAutomaticallyChecksForUpdates(true);
    model->setAutomaticallyDownloadsUpdates(true);
    EXPECT_EQ(model->snapshot(), UpdateSnapshot::unavailable(version));
    EXPECT_EQ(model->snapshot().settingsNotice(), std::nullopt);
    EXPECT_FALSE(model->snapshot().canChangeAutomaticDownloads());
    EXPECT_EQ(changed.count(), 0);
}

TEST(FeedUpdateRuntime, ALocationWithAnIssueLocksEverything) {
    FakeUpdater updater;
    FeedUpdateRuntime runtime(updater, version, InstallLocationAssessment{{Issue::readOnlyVolume}},
                              UpdateChannelPolicy::allowedChannels(true));
    EXPECT_FALSE(updater.started);
    EXPECT_EQ(updater.channels, (std::set<std::string>{"beta"}));
    UpdateModel& model = runtime.model();
    const UpdateSnapshot first = model.snapshot();
    EXPECT_FALSE(first.canCheckForUpdates);
    EXPECT_EQ(first.settingsNotice(), UpdateSettingsNotice::moveToApplications);
    model.setAutomaticallyChecksForUpdates(false);
    model.setAutomaticallyDownloadsUpdates(false);
    model.checkForUpdates();
    EXPECT_EQ(model.snapshot(), first);
    EXPECT_EQ(updater.writes, 0);
    EXPECT_EQ(updater.checksStarted, 0);

    updater.checks = false;
    emit updater.flagsChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.snapshot(), first) << "no observation without a good location";
}

TEST(FeedUpdateRuntime, SettersAndNoticesAtAGoodLocation) {
    FakeUpdater updater;
    FeedUpdateRuntime runtime(updater, version, InstallLocationAssessment{}, {});
    UpdateModel& model = runtime.model();
    EXPECT_TRUE(updater.started);
    EXPECT_TRUE(updater.channels.empty());
    EXPECT_EQ(model.snapshot().settingsNotice(), UpdateSettingsNotice::installsWhenOvraQuits);

    model.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater.checks);
    EXPECT_EQ(model.snapshot().settingsNotice(), std::nullopt);
    EXPECT_FALSE(model.snapshot().canChangeAutomaticDownloads());
    EXPECT_TRUE(model.snapshot().automaticallyDownloadsUpdates);

    updater.downloads = false;
    model.setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(updater.downloads) << "written even while automatic checks are off";

    updater.canCheck = false;
    model.replaceSnapshot(model.snapshot().withCanCheckForUpdates(false));
    model.checkForUpdates();
    EXPECT_EQ(updater.checksStarted, 0);
    model.replaceSnapshot(model.snapshot().withCanCheckForUpdates(true));
    model.checkForUpdates();
    EXPECT_EQ(updater.checksStarted, 1);
}

TEST(FeedUpdateRuntime, FlagChangesFromAnotherThreadReachTheModelOnItsThread) {
    FakeUpdater updater;
    FeedUpdateRuntime runtime(updater, version, InstallLocationAssessment{}, {});
    UpdateModel& model = runtime.model();
    QThread* seenOn = nullptr;
    QObject::connect(&model, &UpdateModel::snapshotChanged, &model, [&] { seenOn = QThread::currentThread(); });

    QThread worker;
    worker.start();
    QObject mover;
    mover.moveToThread(&worker);
    QMetaObject::invokeMethod(
        &mover,
        [&] {
            updater.checks = false;
            emit updater.flagsChanged();
        },
        Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.snapshot().automaticallyChecksForUpdates);
    EXPECT_EQ(seenOn, QCoreApplication::instance()->thread());
}
