// Platform preferences against a fake desktop portal on a private session bus
// (scripts/test runs this under dbus-run-session; without a bus it skips).
// The fake is an older portal: it has only Read, whose value is a variant
// inside a variant.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "services/appearance/PlatformPreferences.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

// Answers Read from the two atomics and sends later values only through announce. The two paths
// are separate: storing to an atomic emits nothing, and announce leaves the atomics as they were.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Atomic because the test's thread stores to these while Read runs on the portal's thread. The
    // tests expect 1 to be taken as dark and 2 as light.
    std::atomic<uint> colorScheme{1};
    std::atomic<uint> contrast{0};

public slots:
    QDBusVariant Read(const QString& ns, const QString& key) {
        // Stays invalid unless one of the two known keys matches, which is how the fallback below
        // recognises an unknown one.
        QVariant value;
        if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            value = uint(colorScheme);
        if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("contrast"))
            value = uint(contrast);
        // An unknown key is answered with a zero in the same double wrapping, not with a D-Bus
        // error, so a reader that asks for more settings still gets a value for each.
        if (!value.isValid()) return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(0u))));
        // The inner QDBusVariant is itself the content of the outer one, so a scheme of 1 travels
        // as variant(variant(1)).
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }
    // Meant to run on the portal's thread, so the tests post it there with invokeMethod and do not
    // call it directly.
    void announce(const QString& key, uint value) {
        // The signal wraps its value once, unlike Read, so a reader has to cope with both depths.
        emit SettingChanged(QStringLiteral("org.freedesktop.appearance"), key, QDBusVariant(QVariant(value)));
    }

signals:
    void SettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
};

// Runs the fake on its own connection and thread, so the reader's blocking
// call is answered while the test's thread waits.
struct PortalThread {
    QThread thread;
    // Has no parent, since an object with a parent cannot be moved to another thread. The
    // destructor deletes it.
    FakePortal* portal = new FakePortal;
    // Written on the portal's thread and read by the test. The blocking call in the constructor
    // orders the two, so it needs no atomic.
    bool registered = false;

    PortalThread() {
        portal->moveToThread(&thread);
        thread.start();
        // Blocks until the lambda has run in the new thread's event loop. The bus name is
        // therefore taken, or refused, before the constructor returns, and a reader created next
        // finds the portal.
        QMetaObject::invokeMethod(
            portal,
            [this] {
                // A connection of its own name is separate from the shared sessionBus() that the
                // readers use.
                QDBusConnection bus =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
                // The object is exported only if the name was obtained, and either failure leaves
                // `registered` false for the test to assert on.
                registered = bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                             bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
            },
            Qt::BlockingQueuedConnection);
    }
    ~PortalThread() {
        // Queued behind any announcement a test has posted, so those run while the portal still
        // exists.
        QMetaObject::invokeMethod(
            portal,
            [this] {
                // This constructor looks up the connection opened above by its name; it does not
                // open another.
                QDBusConnection bus(QStringLiteral("fake-portal"));
                bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
                bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
                // Deleted on the thread it lives on, as Qt requires for an object that may still
                // have events to receive.
                delete portal;
            },
            Qt::BlockingQueuedConnection);
        // Forgets the connection name, so that the next PortalThread opens a new connection and
        // does not get this one back.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        // The event loop may end only now, because the blocking call above needs it. Destroying a
        // QThread that is still running aborts the program, hence the wait.
        thread.quit();
        thread.wait();
    }
};

TEST(PortalPreferences, WithoutAPortalEverythingIsDefault) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    PlatformPreferences prefs(QDBusConnection::sessionBus());
    EXPECT_FALSE(prefs.prefersDark());
    EXPECT_FALSE(prefs.increaseContrast());
    EXPECT_EQ(prefs.colorScheme(), PlatformPreferences::ColorScheme::light);
}

TEST(PortalPreferences, ReadsTheFakePortalAndFollowsItsChanges) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    PortalThread fake;
    ASSERT_TRUE(fake.registered);
    // Storing sends no signal, so this has to come before the reader is constructed. The colour
    // scheme is already 1.
    fake.portal->contrast = 1;
    PlatformPreferences prefs(QDBusConnection::sessionBus());
    // Checked without waiting: the constructor must have read the portal by the time it returns.
    EXPECT_TRUE(prefs.prefersDark());
    EXPECT_TRUE(prefs.increaseContrast());

    // A theme on these preferences follows the desktop while set to System.
    UiTheme theme(prefs);
    theme.setAppearance(AppearancePreference::system);
    EXPECT_TRUE(theme.isDark());
    // The portal lives on another thread, so this only queues the announcement and returns; the
    // result has to be waited for.
    QMetaObject::invokeMethod(fake.portal, [&] { fake.portal->announce(QStringLiteral("color-scheme"), 2); });
    EXPECT_TRUE(fixtures::waitFor([&] { return !prefs.prefersDark(); }));
    EXPECT_TRUE(fixtures::waitFor([&] { return !theme.isDark(); }));
    QMetaObject::invokeMethod(fake.portal, [&] { fake.portal->announce(QStringLiteral("contrast"), 0); });
    EXPECT_TRUE(fixtures::waitFor([&] { return !prefs.increaseContrast(); }));
    theme.setAppearance(AppearancePreference::light);
}

// Splits the work the previous test leaves to one constructor: the blocking read happens on a
// worker, and the instance made from its result must still hear the portal's signals.
TEST(PortalPreferences, ReadOnAWorkerThenFollowedOnTheGuiThread) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    PortalThread fake;
    ASSERT_TRUE(fake.registered);
    fake.portal->contrast = 1;
    // The async policy forces a real second thread; the default one could defer the read to get()
    // and run it on this thread.
    auto reading = std::async(std::launch::async,
                              [] { return PlatformPreferences::readPortalSettings(QDBusConnection::sessionBus()); });
    const PlatformPreferences::PortalSettings settings = reading.get();
    // The fake has no accent and no animation setting: it answers zero.
    ASSERT_EQ(settings.size(), 4u);
    EXPECT_EQ(settings[0].key, QStringLiteral("color-scheme"));
    PlatformPreferences prefs(settings, QDBusConnection::sessionBus());
    EXPECT_TRUE(prefs.prefersDark());
    EXPECT_TRUE(prefs.increaseContrast());
    QMetaObject::invokeMethod(fake.portal, [&] { fake.portal->announce(QStringLiteral("color-scheme"), 2); });
    EXPECT_TRUE(fixtures::waitFor([&] { return !prefs.prefersDark(); }));
}

// Gives the constructor a future in three states: still open, overtaken by a signal, and already
// fulfilled.
TEST(PortalPreferences, AReadingStillUnderWayNeverHoldsBackTheFirstInstance) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    PortalThread fake;
    ASSERT_TRUE(fake.registered);
    // Builds an entry as a finished reading holds it, with the plain number already taken out of
    // its variants.
    const auto setting = [](const char* key, uint value) {
        return PlatformPreferences::PortalSetting{QStringLiteral("org.freedesktop.appearance"),
                                                  QString::fromLatin1(key), QVariant(value)};
    };

    // A silent portal: the instance starts on the defaults and takes the
    // answer when the reading ends.
    std::promise<PlatformPreferences::PortalSettings> late;
    // Only this thread fulfils the promise, and only further down, so a constructor that waited
    // for it without limit would hang here.
    PlatformPreferences prefs(late.get_future(), 0, QDBusConnection::sessionBus());
    // The fake would answer 1, dark, if asked. Light here shows that the instance relies on the
    // pending reading and did not ask by itself.
    EXPECT_FALSE(prefs.prefersDark());
    int changes = 0;
    QObject::connect(&prefs, &PlatformPreferences::changed, [&] { ++changes; });
    late.set_value({setting("color-scheme", 1), setting("contrast", 1)});
    EXPECT_TRUE(fixtures::waitFor([&] { return prefs.prefersDark(); }));
    EXPECT_TRUE(prefs.increaseContrast());
    // One notification for both settings and one for each are equally accepted.
    EXPECT_GE(changes, 1);

    // A change the portal announced while the reading was under way is newer
    // than what the reading brings.
    std::promise<PlatformPreferences::PortalSettings> stale;
    PlatformPreferences followed(stale.get_future(), 0, QDBusConnection::sessionBus());
    QMetaObject::invokeMethod(fake.portal, [&] { fake.portal->announce(QStringLiteral("color-scheme"), 1); });
    EXPECT_TRUE(fixtures::waitFor([&] { return followed.prefersDark(); }));
    // Contradicts the announced scheme, 2 against 1, but brings a contrast nobody announced. The
    // first must be dropped and the second taken, so the newer value wins setting by setting.
    stale.set_value({setting("color-scheme", 2), setting("contrast", 1)});
    // Contrast can only come from the reading, so once it is on the reading has been applied.
    // Without this wait the next check could pass merely by being early.
    EXPECT_TRUE(fixtures::waitFor([&] { return followed.increaseContrast(); }));
    EXPECT_TRUE(followed.prefersDark());

    // A reading that has ended is taken at once.
    std::promise<PlatformPreferences::PortalSettings> done;
    done.set_value({setting("color-scheme", 1)});
    PlatformPreferences ready(done.get_future(), 0, QDBusConnection::sessionBus());
    EXPECT_TRUE(ready.prefersDark());
}

TEST(PortalPreferences, WithoutAPortalTheReadingIsEmpty) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    EXPECT_TRUE(PlatformPreferences::readPortalSettings(QDBusConnection::sessionBus()).empty());
    // Looking up a name that was never opened gives a disconnected connection, which must also end
    // in an empty reading.
    EXPECT_TRUE(PlatformPreferences::readPortalSettings(QDBusConnection(QStringLiteral("no-such-connection"))).empty());
    PlatformPreferences prefs(PlatformPreferences::PortalSettings{},
                              QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_FALSE(prefs.prefersDark());
}

}  // namespace
}  // namespace ovra

#include "PlatformPreferencesPortalTest.moc"
