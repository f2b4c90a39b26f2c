// Ovra started as a person starts it, under X11 on a private session bus
// (ovraapp_startup_bus) where a service misbehaves: nothing before the first
// paint waits on it. The services log every call they get, so what Qt asked
// of them shows whatever the time the machine takes.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ovra {
namespace {

struct StartUpRun {
    bool painted = false;
    QByteArray ovraOutput;
    QByteArray serviceLog;
};

// Starts the service in `mode`, then Ovra; waits for Ovra's first paint (at
// most a minute: a start that waits on the service out to its time-out
// paints too, late) and collects what the service was asked meanwhile.
StartUpRun startOvraBeside(const QString& mode) {
    StartUpRun run;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"config", "cache", "data"})
        env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(folder).toUpper()),
                   dir.path() + QLatin1Char('/') + QString::fromLatin1(folder));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    QProcess service;
    service.setProcessEnvironment(env);
    service.start(QStringLiteral(OVRA_FAULT_BUS_SERVICES), {mode});
    if (!service.waitForReadyRead(20000)) return run;
    run.serviceLog = service.readAll();
    if (!run.serviceLog.startsWith("ready")) return run;

    env.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QStringLiteral("report"));
    QProcess ovra;
    ovra.setProcessEnvironment(env);
    ovra.setProcessChannelMode(QProcess::MergedChannels);
    ovra.start(QStringLiteral(OVRA_PROGRAM), {});
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && !run.painted) {
        if (!ovra.waitForReadyRead(100) && ovra.state() == QProcess::NotRunning) break;
        run.ovraOutput += ovra.readAll();
        run.painted = run.ovraOutput.contains("first-paint cards=");
    }
    ovra.kill();
    ovra.waitForFinished(10000);
    service.waitForReadyRead(200);
    run.serviceLog += service.readAll();
    service.kill();
    service.waitForFinished(10000);
    return run;
}

bool skipUnlessX11() { return QGuiApplication::platformName() != QLatin1String("xcb"); }

// Qt's tray icon asks the watcher to describe itself (Introspect) and waits
// for the answer on the GUI thread; Ovra makes it only after the first
// paint and only once the watcher has answered again in time. This watcher
// answers the first question only: no icon is made, so Qt never asks it.
TEST(StartUpBus, AWatcherThatAnswersOnceThenHangsHoldsNothingUp) {
    if (skipUnlessX11()) GTEST_SKIP() << "needs X11 and a private session bus";
    const StartUpRun run = startOvraBeside(QStringLiteral("watcher-once"));
    ASSERT_TRUE(run.painted) << run.ovraOutput.toStdString();
    EXPECT_TRUE(run.serviceLog.contains("Get IsStatusNotifierHostRegistered answered"))
        << "the probe asked first: " << run.serviceLog.toStdString();
    EXPECT_FALSE(run.serviceLog.contains("Introspect")) << run.serviceLog.toStdString();
}

// Qt's accessibility bridge reads the bus's status with calls that wait up
// to 25 seconds each, before the first paint. A silent bus is asked once,
// with a short time-out, and Qt is told to skip its own reads.
TEST(StartUpBus, ASilentAccessibilityBusHoldsNothingUp) {
    if (skipUnlessX11()) GTEST_SKIP() << "needs X11 and a private session bus";
    const StartUpRun run = startOvraBeside(QStringLiteral("silent-a11y"));
    ASSERT_TRUE(run.painted) << run.ovraOutput.toStdString();
    EXPECT_TRUE(run.serviceLog.contains("GetAll org.a11y.Status held")) << run.serviceLog.toStdString();
    EXPECT_FALSE(run.serviceLog.contains("Get ScreenReaderEnabled")) << run.serviceLog.toStdString();
    EXPECT_FALSE(run.serviceLog.contains("Get IsEnabled")) << run.serviceLog.toStdString();
}

// Where the bus answers that accessibility is on, Qt goes on to ask for the
// bus's address and joins it: accessibility is kept.
TEST(StartUpBus, AnAnsweringAccessibilityBusStillGetsJoined) {
    if (skipUnlessX11()) GTEST_SKIP() << "needs X11 and a private session bus";
    const StartUpRun run = startOvraBeside(QStringLiteral("answering-a11y"));
    ASSERT_TRUE(run.painted) << run.ovraOutput.toStdString();
    EXPECT_TRUE(run.serviceLog.contains("GetAll org.a11y.Status answered")) << run.serviceLog.toStdString();
    EXPECT_TRUE(run.serviceLog.contains("GetAddress")) << run.serviceLog.toStdString();
}

}  // namespace
}  // namespace ovra
