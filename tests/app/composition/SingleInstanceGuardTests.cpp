// One instance per session: the second asks the first to show itself.
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "composition/SingleInstanceGuard.hpp"

namespace ovra {
namespace {

// Lets two guards in one process share a temporary folder, as two starts of the program would
// share the runtime folder. The lock decides the roles: its holder becomes primary and listens,
// and the other becomes secondary and triggers activationRequested on the first, passing its token
// along. The spy has to be attached to the first guard before the second acquires, or the signal
// would go uncounted.
TEST(SingleInstanceGuard, ASecondLaunchActivatesTheFirst) {
    QTemporaryDir runtime;
    SingleInstanceGuard first(runtime.path());
    ASSERT_EQ(first.acquire(), SingleInstanceGuard::Role::primary);
    QSignalSpy activated(&first, &SingleInstanceGuard::activationRequested);
    SingleInstanceGuard second(runtime.path());
    EXPECT_EQ(second.acquire(), SingleInstanceGuard::Role::secondary);
    EXPECT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

TEST(SingleInstanceGuard, TheSecondLaunchPassesOnItsActivationToken) {
    struct Case {
        const char* variable;
        QByteArray value;
        QString received;
    };
    // Only the first two rows carry a token through. The malformed, overlong and absent ones must
    // give an empty string, yet still exactly one activation.
    const Case cases[] = {
        {"XDG_ACTIVATION_TOKEN", "kwin-4711_token.A", QStringLiteral("kwin-4711_token.A")},
        {"DESKTOP_STARTUP_ID", "xfce4-panel-1234-host-_TIME5678", QStringLiteral("xfce4-panel-1234-host-_TIME5678")},
        {"XDG_ACTIVATION_TOKEN", "two words", QString()},
        {"XDG_ACTIVATION_TOKEN", "line\nbreak", QString()},
        {"XDG_ACTIVATION_TOKEN", QByteArray(600, 'a'), QString()},
        {nullptr, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.left(40).toStdString());
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
        if (c.variable) qputenv(c.variable, c.value);
        // A new folder for each row keeps its lock and socket apart from those of the row before.
        QTemporaryDir runtime;
        SingleInstanceGuard first(runtime.path());
        ASSERT_EQ(first.acquire(), SingleInstanceGuard::Role::primary);
        QSignalSpy activated(&first, &SingleInstanceGuard::activationRequested);
        SingleInstanceGuard second(runtime.path());
        EXPECT_EQ(second.acquire(), SingleInstanceGuard::Role::secondary);
        ASSERT_TRUE(activated.wait(2000));
        ASSERT_EQ(activated.count(), 1);
        EXPECT_EQ(activated.at(0).at(0).toString(), c.received);
    }
    // The environment belongs to the whole process, so a token left here would reach later tests.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
}

TEST(SingleInstanceGuard, ALockLeftByADeadProcessIsTakenOver) {
    QTemporaryDir runtime;
    {
        // The lock file of a process that no longer runs, and its socket file.
        QFile lock(runtime.path() + QStringLiteral("/ovra.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("2147483000\novra_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // An ordinary empty file at the socket's path: nobody listens behind it, and its presence
        // must not keep the guard from becoming primary.
        QFile socket(runtime.path() + QStringLiteral("/ovra.socket"));
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    SingleInstanceGuard guard(runtime.path());
    EXPECT_EQ(guard.acquire(), SingleInstanceGuard::Role::primary);
    // A second guard being turned away shows that the stale lock was really replaced by a live
    // one.
    SingleInstanceGuard second(runtime.path());
    EXPECT_EQ(second.acquire(), SingleInstanceGuard::Role::secondary);
}

TEST(SingleInstanceGuard, TheLockTakenFirstDecidesAndAcquireThenListens) {
    QTemporaryDir runtime;
    SingleInstanceGuard first(runtime.path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()) << "asking again keeps the lock";
    SingleInstanceGuard second(runtime.path());
    // The lock also holds between two guards of the same process, which these tests depend on.
    EXPECT_FALSE(second.tryLock());
    // Not listening until acquire(): the second launch finds no one to ask yet.
    EXPECT_FALSE(QFile::exists(first.socketPath()));
    // Acquiring with the lock already in hand must give primary, not mistake its own lock for
    // another instance's.
    ASSERT_EQ(first.acquire(), SingleInstanceGuard::Role::primary);
    QSignalSpy activated(&first, &SingleInstanceGuard::activationRequested);
    EXPECT_EQ(second.acquire(), SingleInstanceGuard::Role::secondary);
    EXPECT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

}  // namespace
}  // namespace ovra
