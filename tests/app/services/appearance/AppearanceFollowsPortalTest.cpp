// The system appearance follows a fake desktop portal on a private session
// bus (the ovraapp_portal test runs it under dbus-run-session), and is light
// without one.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ui/AppearanceCoordinator.hpp"
#include "services/appearance/PlatformPreferences.hpp"

namespace ovra {
namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");

// The settings interface of an older portal: Read only, answering a variant
// inside a variant.
class FakeAppearancePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Plain fields suffice, as no second thread is started here: the test and the fake share one.
    uint scheme = 1;
    int reads = 0;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        // Counts calls for any key, so the test can tell that the portal was asked at all.
        ++reads;
        if (nameSpace == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(0))));
    }
};

// Builds the change signal by hand, because the fake declares no signal of its own. Like the real
// interface it wraps the value once, where Read wraps it twice.
void announceScheme(uint scheme) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("SettingChanged"));
    // Wrapping in QDBusVariant makes the third argument a variant on the bus; a bare uint would
    // give the message another signature.
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(scheme));
    QDBusConnection::sessionBus().send(signal);
}

TEST(AppearanceFollowsPortal, LightWithoutAPortalThenDarkFromTheNestedVariantThenLightOnTheChangeSignal) {
    // Removed so that the expectations do not depend on the environment the tests were started in.
    qunsetenv("OVRA_COLOR_SCHEME");
    {
        // Runs before the bus check, so the default is tested even where there is no bus. The
        // scope ends this instance before the fake appears, so it cannot add to `reads`.
        PlatformPreferences withoutPortal(QDBusConnection::sessionBus(), 300);
        EXPECT_FALSE(withoutPortal.prefersDark());
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    FakeAppearancePortal portal;
    // The object is exported before the name is taken, so whoever sees the name finds something
    // that answers.
    ASSERT_TRUE(bus.registerObject(path, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(service));

    PlatformPreferences preferences(bus, 300);
    // No event loop turn lies between construction and these checks, so the constructor itself
    // must have obtained the answer.
    EXPECT_GT(portal.reads, 0);
    EXPECT_TRUE(preferences.prefersDark());

    std::vector<bool> applied;
    // Resolves `system` through the live preferences and records each decision, so `applied` shows
    // both how often the coordinator called and with what result.
    AppearanceCoordinator coordinator([&](AppearancePreference p) {
        const bool dark =
            p == AppearancePreference::dark || (p == AppearancePreference::system && preferences.prefersDark());
        applied.push_back(dark);
        return QPalette();
    });
    coordinator.apply(AppearancePreference::system);
    EXPECT_EQ(applied, std::vector<bool>{true});

    QSignalSpy changed(&preferences, &PlatformPreferences::changed);
    announceScheme(2);
    // The signal returns from the bus through the event loop that wait() runs, for at most two
    // seconds. The spy is created before sending so that no change is missed.
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_FALSE(preferences.prefersDark());

    // The session connection is shared by the whole process, so a name left registered would let
    // later tests find a portal.
    bus.unregisterService(service);
    bus.unregisterObject(path);
}

}  // namespace
}  // namespace ovra

#include "AppearanceFollowsPortalTest.moc"
