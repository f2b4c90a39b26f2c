// The program as a process: its command line needs no display, and a
// termination signal ends it as its own Quit does.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string_view>
#include <vector>

#include "composition/TerminationSignals.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

QProcessEnvironment withoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return env;
}

struct Answer {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Answer run(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess ovra;
    ovra.setProcessEnvironment(env);
    ovra.start(QStringLiteral(OVRA_PROGRAM), arguments);
    if (!ovra.waitForFinished(60000) || ovra.exitStatus() != QProcess::NormalExit) return {};
    return {ovra.exitCode(), ovra.readAllStandardOutput(), ovra.readAllStandardError()};
}

}  // namespace

// The command line, answered the same without a display and while Ovra runs
// (the caller passes the environment).
void expectTheCommandLineAnswers(const QProcessEnvironment& env) {
    const QByteArray version = "Ovra " OVRA_APPLICATION_VERSION " (" OVRA_BUILD_NUMBER ")\n";
    const QByteArray hint = "Try 'ovra --help' for the options.\n";
    struct Case {
        QStringList arguments;
        int status;
        QByteArray out;  // exact when `exact`, else contained
        QByteArray err;  // exact
        bool exact;
    };
    const Case cases[] = {
        {{"--version"}, 0, version, "", true},
        {{"-v"}, 0, version, "", true},
        {{"--help"}, 0, "--help-all", "", false},
        {{"-h"}, 0, "--version", "", false},
        // Qt's own options are listed too.
        {{"--help-all"}, 0, "-platform", "", false},
        {{"--bogus"}, 1, "", "ovra: unknown option '--bogus'\n" + hint, true},
        {{"--bogus=1"}, 1, "", "ovra: unknown option '--bogus=1'\n" + hint, true},
        {{"-x"}, 1, "", "ovra: unknown option '-x'\n" + hint, true},
        {{"painting.jpg"}, 1, "", "ovra: unknown argument 'painting.jpg'\n" + hint, true},
        {{"--version", "extra"}, 1, "", "ovra: unknown argument 'extra'\n" + hint, true},
        // A Qt option is Qt's; the wrong one beside it is still reported.
        {{"-platform", "xcb", "--bogus"}, 1, "", "ovra: unknown option '--bogus'\n" + hint, true},
        {{"-style", "Fusion", "--version"}, 0, version, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Answer answer = run(c.arguments, env);
        EXPECT_EQ(answer.status, c.status) << answer.err.toStdString();
        EXPECT_EQ(answer.err, c.err);
        if (c.exact)
            EXPECT_EQ(answer.out, c.out);
        else
            EXPECT_TRUE(answer.out.contains(c.out)) << answer.out.toStdString();
    }
}

namespace {

TEST(ProgramProcess, TheCommandLineAnswersWithoutADisplay) { expectTheCommandLineAnswers(withoutDisplay()); }

TEST(ProgramProcess, HelpFollowsTheLanguageWithQtsOwnLinesTranslated) {
    QProcessEnvironment env = withoutDisplay();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    const Answer answer = run({QStringLiteral("--help")}, env);
    ASSERT_EQ(answer.status, 0) << answer.err.toStdString();
    const QString out = QString::fromUtf8(answer.out);
    EXPECT_TRUE(out.contains(QStringLiteral("毎日一枚をデスクトップに飾ります"))) << answer.out.toStdString();
    // Qt's line for --version, from Qt's Japanese translation.
    EXPECT_FALSE(out.contains(QStringLiteral("Displays version information."))) << answer.out.toStdString();
}

TEST(ProgramProcess, ATerminationSignalEndsOvraAsItsOwnQuitDoes) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QStringLiteral("1"));
    // The lock and socket in this test's own runtime folder: no name on the
    // test run's shared session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    // What is asked here is how it ends, not what it leaves unfreed.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess ovra;
    ovra.setProcessEnvironment(env);
    ovra.setProcessChannelMode(QProcess::MergedChannels);
    ovra.start(QStringLiteral(OVRA_PROGRAM), {});
    QByteArray seen;
    ASSERT_TRUE(waitFor(
        [&] {
            ovra.waitForReadyRead(50);
            seen += ovra.readAll();
            return seen.contains("first-paint cards=") || ovra.state() == QProcess::NotRunning;
        },
        120000))
        << seen.toStdString();
    ASSERT_TRUE(seen.contains("first-paint cards=")) << seen.toStdString();
    // The frame the probe reports is the gallery with its cards, not an empty window.
    EXPECT_FALSE(seen.contains("first-paint cards=0\n")) << seen.toStdString();
    ::kill(pid_t(ovra.processId()), SIGTERM);
    ASSERT_TRUE(ovra.waitForFinished(30000));
    EXPECT_EQ(ovra.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(ovra.exitCode(), 0) << (seen + ovra.readAll()).toStdString();
}

TEST(TerminationSignals, ASignalArrivesOnTheEventLoopInsteadOfEndingTheProcess) {
    TerminationSignals signals_;
    std::vector<int> received;
    QObject::connect(&signals_, &TerminationSignals::terminationRequested,
                     [&](int number) { received.push_back(number); });
    ::raise(SIGTERM);
    ::raise(SIGINT);
    EXPECT_TRUE(waitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
}

// On the test's private session bus: one Ovra owns the application's name, a
// second start hands over to it, and an autostart entry of an earlier
// version has moved to the current name.
TEST(SessionBusSingleInstance, ASecondStartShowsTheFirstOnesWindowAndEnds) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* folder : {"config", "cache", "data", "runtime"}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        env.insert(QStringLiteral("XDG_") + QString::fromLatin1(folder).toUpper() +
                       (QString::fromLatin1(folder) == QStringLiteral("runtime") ? QStringLiteral("_DIR")
                                                                                 : QStringLiteral("_HOME")),
                   path);
    }
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const QString legacy = home.filePath(QStringLiteral("config/autostart/ovra.desktop"));
    const QString current = home.filePath(QStringLiteral("config/autostart/app.ovra.Ovra.desktop"));
    QDir().mkpath(QFileInfo(legacy).absolutePath());
    {
        QFile entry(legacy);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Ovra\nExec=ovra\nIcon=ovra\n");
    }

    // The first start closes its window once painted and keeps running.
    QProcessEnvironment firstEnv = env;
    firstEnv.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QStringLiteral("close"));
    QProcess first;
    first.setProcessEnvironment(firstEnv);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(OVRA_PROGRAM), {});
    QByteArray seen;
    const auto waitForLine = [&](const QByteArray& line) {
        return waitFor(
                   [&] {
                       first.waitForReadyRead(50);
                       seen += first.readAll();
                       return seen.contains(line) || first.state() == QProcess::NotRunning;
                   },
                   120000) &&
               seen.contains(line);
    };
    ASSERT_TRUE(waitForLine("first-paint cards=")) << seen.toStdString();

    const QDBusReply<uint> owner =
        QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("app.ovra.Ovra"));
    ASSERT_TRUE(owner.isValid()) << owner.error().message().toStdString();
    EXPECT_EQ(qint64(owner.value()), first.processId());

    EXPECT_FALSE(QFile::exists(legacy));
    QFile moved(current);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(),
              QByteArray("[Desktop Entry]\nType=Application\nName=Ovra\nExec=ovra\nIcon=app.ovra.Ovra\n"));

    // The command line answers the same while Ovra runs, and hands nothing over.
    QProcessEnvironment later = env;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) later.remove(QString::fromLatin1(name));
    expectTheCommandLineAnswers(later);
    EXPECT_FALSE(seen.contains("shown\n"));

    // A second start, with the startup id its launcher gave it.
    QProcessEnvironment second = env;
    second.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launcher-42-host-ovra-0_TIME1234"));
    const Answer answer = run({}, second);
    EXPECT_EQ(answer.status, 0) << answer.err.toStdString();
    EXPECT_TRUE(waitForLine("shown\n")) << seen.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
}  // namespace ovra
