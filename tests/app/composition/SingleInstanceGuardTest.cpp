// One instance per session: the second asks the first to show itself.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "composition/SingleInstanceGuard.hpp"
#include "composition/X11StartupNotification.hpp"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>

namespace ovra {
namespace {

// Plays two program starts inside one process: two guards on the same temporary folder compete,
// the first becomes primary, and the second's acquire() makes the first emit activationRequested,
// with a token if a usable one was given. Each spy is attached before the second guard acquires,
// so the signal cannot be missed. The later tests check how a token is chosen from platform data
// and how the X11 remove message is quoted, then send that message through a real X server.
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
    // A value with a space, a line break or 600 bytes is dropped, but the activation itself still
    // arrives, with an empty string in place of the token.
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
        // Both variables are cleared for each row, or the token set by the first row would still
        // be there when the second tests DESKTOP_STARTUP_ID.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
        if (c.variable) qputenv(c.variable, c.value);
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
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
}

TEST(SingleInstanceGuard, ALockLeftByADeadProcessIsTakenOver) {
    QTemporaryDir runtime;
    {
        // The lock file of a process that no longer runs, and its socket file.
        QFile lock(runtime.path() + QStringLiteral("/ovra.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The process id lies far above the highest one Linux hands out (4194304), so it cannot
        // belong to a running process; the real host name marks the lock as one made on this
        // machine.
        lock.write("2147483000\novra_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QFile socket(runtime.path() + QStringLiteral("/ovra.socket"));
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    // Both files were closed at the end of the block above, so the guard finds their contents
    // already written.
    SingleInstanceGuard guard(runtime.path());
    EXPECT_EQ(guard.acquire(), SingleInstanceGuard::Role::primary);
    SingleInstanceGuard second(runtime.path());
    EXPECT_EQ(second.acquire(), SingleInstanceGuard::Role::secondary);
}

TEST(SingleInstanceGuard, TheLockTakenFirstDecidesAndAcquireThenListens) {
    QTemporaryDir runtime;
    SingleInstanceGuard first(runtime.path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()) << "asking again keeps the lock";
    SingleInstanceGuard second(runtime.path());
    EXPECT_FALSE(second.tryLock());
    // Not listening until acquire(): the second launch finds no one to ask yet.
    EXPECT_FALSE(QFile::exists(first.socketPath()));
    ASSERT_EQ(first.acquire(), SingleInstanceGuard::Role::primary);
    QSignalSpy activated(&first, &SingleInstanceGuard::activationRequested);
    // A failed tryLock() does not spoil a guard: it can still acquire as secondary and reach the
    // first, which listens by now.
    EXPECT_EQ(second.acquire(), SingleInstanceGuard::Role::secondary);
    EXPECT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

TEST(SingleInstanceGuard, ActivatePicksTheTokenOfItsWindowingSystem) {
    const QString id = QStringLiteral("launcher-1-host-ovra-0_TIME99");
    const QString token = QStringLiteral("kwin-4711");
    struct Case {
        const char* name;
        QVariantMap data;
        bool x11;
        QString expected;
    };
    // The flag sets only a preference, as the third row shows: X11 falls back to the activation
    // token when no startup id is there. The number 42 must be refused by its type, since QVariant
    // would readily convert it to text.
    const Case cases[] = {
        {"X11 takes the startup id", {{"desktop-startup-id", id}, {"activation-token", token}}, true, id},
        {"Wayland takes the activation token", {{"desktop-startup-id", id}, {"activation-token", token}}, false, token},
        {"the other one when only it is there", {{"activation-token", token}}, true, token},
        {"a token with a space is none", {{"activation-token", QStringLiteral("two words")}}, false, QString()},
        {"a token beyond ASCII is none", {{"activation-token", QStringLiteral("t\u00f6ken")}}, false, QString()},
        {"a token that is not text is none", {{"activation-token", 42}}, false, QString()},
        {"nothing", {}, true, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleInstanceGuard::tokenFromPlatformData(c.data, c.x11), c.expected) << c.name;
}

TEST(StartupNotificationMessage, TheRemoveMessageQuotesTheId) {
    EXPECT_EQ(X11StartupNotification::removeMessage(QStringLiteral("host-1_TIME5")),
              QByteArray("remove: ID=\"host-1_TIME5\""));
    // Quotes and backslashes inside the id each gain a backslash, so a"b\c is sent as a\"b\\c and
    // the closing quote stays unambiguous.
    EXPECT_EQ(X11StartupNotification::removeMessage(QStringLiteral("a\"b\\c")),
              QByteArray("remove: ID=\"a\\\"b\\\\c\""));
}

// Under Xvfb: what a launcher listening on the root window receives.
TEST(X11StartupNotification, X11ALauncherOnTheRootWindowReceivesTheRemoveMessage) {
    xcb_connection_t* launcher = xcb_connect(nullptr, nullptr);
    // xcb_connect never returns null; a failed connection is still an object that has to be
    // disconnected.
    if (xcb_connection_has_error(launcher)) {
        xcb_disconnect(launcher);
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(launcher)).data;
    // Client messages have no event mask of their own: the server passes a sent one to the clients
    // that selected the mask named by the sender, here property changes on the root window.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(launcher, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(launcher);
    // Waiting for any reply proves that the server has handled the earlier requests, so the
    // selection is in force before the other connection sends. The reply itself is not needed,
    // only freed.
    std::free(xcb_get_input_focus_reply(launcher, xcb_get_input_focus(launcher), nullptr));

    xcb_connection_t* ovra = xcb_connect(nullptr, nullptr);
    // The id alone is 49 bytes and one client message carries 20, so the text has to arrive in
    // several pieces and be joined below.
    const QString id = QStringLiteral("launcher-42-host-ovra-0_TIME1234 with a long tail");
    X11StartupNotification::send(ovra, xcb_setup_roots_iterator(xcb_get_setup(ovra)).data, id);
    xcb_disconnect(ovra);

    // Waits at most ten seconds: a lost message fails the test instead of
    // holding up the run.
    QByteArray received;
    const QDeadlineTimer deadline(10000);
    while (!received.endsWith('\0')) {
        xcb_generic_event_t* event = xcb_poll_for_event(launcher);
        if (!event) {
            ASSERT_FALSE(deadline.hasExpired()) << "no remove message within ten seconds";
            ASSERT_EQ(xcb_connection_has_error(launcher), 0);
            // Sleeps until data comes, in slices of 1 to 100 ms: with 40 ms left it waits at most
            // 40, and the next empty round then meets the deadline check.
            pollfd descriptor{xcb_get_file_descriptor(launcher), POLLIN, 0};
            ::poll(&descriptor, 1, int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
            continue;
        }
        // The top bit marks events that came through SendEvent; without masking it off, a sent
        // client message (33) would read as 161 and be passed over.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->format == 8) received.append(reinterpret_cast<const char*>(message->data.data8), 20);
            const qsizetype end = received.indexOf('\0');
            // Bytes after the terminator are only filling. Keeping the terminator itself is what
            // ends the loop; it is chopped off before the comparison.
            if (end >= 0) received.truncate(end + 1);
        }
        std::free(event);
    }
    xcb_disconnect(launcher);
    received.chop(1);
    EXPECT_EQ(received, X11StartupNotification::removeMessage(id));
}

}  // namespace
}  // namespace ovra
