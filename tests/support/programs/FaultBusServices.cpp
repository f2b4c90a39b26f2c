// Session-bus services that misbehave on purpose, for start-up tests and the
// start-up benchmark. Run on a private bus; prints "ready" once its name is
// owned, then one line per call it receives: the member, the property or
// interface asked about, and whether it answered or holds the call for ever.
//
//   watcher-once     org.kde.StatusNotifierWatcher with a host: answers the
//                    first call, then holds every later one (a watcher that
//                    hangs after start)
//   silent-a11y      org.a11y.Bus that holds every call
//   answering-a11y   org.a11y.Bus that says accessibility is on and gives an
//                    address nobody listens at
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include <cstdio>

namespace {

void log(const QDBusMessage& message, const char* outcome) {
    const QString about = message.arguments().size() >= 2   ? message.arguments().at(1).toString()
                          : message.arguments().size() == 1 ? message.arguments().at(0).toString()
                                                            : message.interface();
    std::printf("%s %s %s\n", qPrintable(message.member()), qPrintable(about), outcome);
    std::fflush(stdout);
}

class Service : public QDBusVirtualObject {
public:
    enum class Mode { watcherOnce, silentA11y, answeringA11y };
    explicit Service(Mode mode) : mode_(mode) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const bool answers = mode_ == Mode::answeringA11y || (mode_ == Mode::watcherOnce && calls_++ == 0);
        if (!answers) {
            log(message, "held");
            return true;  // never answered: the caller waits for its own time-out
        }
        log(message, "answered");
        QDBusConnection bus = connection;
        if (message.member() == QLatin1String("Introspect")) {
            bus.send(message.createReply(QStringLiteral("<node/>")));
        } else if (message.member() == QLatin1String("GetAll")) {
            QVariantMap all{{QStringLiteral("IsEnabled"), true}, {QStringLiteral("ScreenReaderEnabled"), false}};
            bus.send(message.createReply(QVariant::fromValue(all)));
        } else if (message.member() == QLatin1String("Get")) {
            const QString property = message.arguments().value(1).toString();
            QVariant value = true;
            if (property == QLatin1String("ProtocolVersion")) value = 0;
            if (property == QLatin1String("ScreenReaderEnabled")) value = false;
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        } else if (message.member() == QLatin1String("GetAddress")) {
            bus.send(message.createReply(QStringLiteral("unix:path=/nonexistent/ovra-test-a11y")));
        } else {
            bus.send(message.createReply());
        }
        return true;
    }

private:
    Mode mode_;
    int calls_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    Service::Mode serviceMode;
    QString name;
    QString path;
    if (mode == QLatin1String("watcher-once")) {
        serviceMode = Service::Mode::watcherOnce;
        name = QStringLiteral("org.kde.StatusNotifierWatcher");
        path = QStringLiteral("/StatusNotifierWatcher");
    } else if (mode == QLatin1String("silent-a11y") || mode == QLatin1String("answering-a11y")) {
        serviceMode = mode == QLatin1String("silent-a11y") ? Service::Mode::silentA11y : Service::Mode::answeringA11y;
        name = QStringLiteral("org.a11y.Bus");
        path = QStringLiteral("/org/a11y/bus");
    } else {
        std::fprintf(stderr, "usage: %s watcher-once|silent-a11y|answering-a11y\n", argv[0]);
        return 2;
    }
    Service service(serviceMode);
    if (!bus.registerVirtualObject(path, &service) || !bus.registerService(name)) {
        std::fprintf(stderr, "could not own %s\n", qPrintable(name));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
