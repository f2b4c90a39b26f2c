// The installed program as a process: its own options need no display, and a
// termination signal ends it as its own Quit does.
#include <QProcess>
#include <QDir>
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

// Runs the built program as a child process and judges it by exit status and output, then raises
// signals inside the test process to check their delivery on its own. The help and version runs
// get an environment without the three display variables, while the termination run picks the
// offscreen platform and temporary folders. That run has an order to keep: SIGTERM goes out only
// after the first-paint line has been read, so the program is past its start when it is asked to
// end.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return env;
}

TEST(ProgramProcess, HelpAndVersionPrintAndEndWithoutADisplay) {
    struct Case {
        const char* option;
        const char* expected;
    };
    // The version rows hold the whole output, the help rows only a piece of it: --help must
    // mention --version, and -h must mention --help.
    for (const Case c : {Case{"--version", "Ovra " OVRA_APPLICATION_VERSION " (" OVRA_BUILD_NUMBER ")\n"},
                         Case{"-v", "Ovra " OVRA_APPLICATION_VERSION " (" OVRA_BUILD_NUMBER ")\n"},
                         Case{"--help", "--version"}, Case{"-h", "--help"}}) {
        SCOPED_TRACE(c.option);
        QProcess ovra;
        ovra.setProcessEnvironment(withoutDisplay());
        ovra.start(QStringLiteral(OVRA_PROGRAM), {QString::fromLatin1(c.option)});
        ASSERT_TRUE(ovra.waitForFinished(30000));
        EXPECT_EQ(ovra.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ovra.exitCode(), 0) << ovra.readAllStandardError().toStdString();
        const QByteArray out = ovra.readAllStandardOutput();
        // The prefix --v matches --version but not -v, which has a single dash and so needs its
        // own comparison.
        if (std::string_view(c.option).starts_with("--v") || std::string_view(c.option) == "-v") {
            EXPECT_EQ(out, QByteArray(c.expected));
        } else {
            EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
        }
    }
}

TEST(ProgramProcess, ATerminationSignalEndsOvraAsItsOwnQuitDoes) {
    // Declared before the process, so it is destroyed after it and the folders outlast the child.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QStringLiteral("1"));
    // What is asked here is how it ends, not what it leaves unfreed.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess ovra;
    ovra.setProcessEnvironment(env);
    ovra.setProcessChannelMode(QProcess::MergedChannels);
    ovra.start(QStringLiteral(OVRA_PROGRAM), {});
    QByteArray seen;
    // A program that ends early stops this wait too, so the assertion that follows has to check
    // that the text really came.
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
    // QProcess reports CrashExit for a child killed by a signal, so a normal exit with code 0
    // shows that SIGTERM was handled.
    EXPECT_EQ(ovra.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(ovra.exitCode(), 0) << (seen + ovra.readAll()).toStdString();
}

TEST(TerminationSignals, ASignalArrivesOnTheEventLoopInsteadOfEndingTheProcess) {
    // Must exist before the signals are raised: the default action of SIGTERM and SIGINT would end
    // the whole test run.
    TerminationSignals signals_;
    std::vector<int> received;
    QObject::connect(&signals_, &TerminationSignals::terminationRequested,
                     [&](int number) { received.push_back(number); });
    ::raise(SIGTERM);
    ::raise(SIGINT);
    EXPECT_TRUE(waitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
}

}  // namespace
}  // namespace ovra
