#pragma once
// Blocking AT-SPI queries for tests that read a window as a screen reader
// does, made from a thread of their own while the GUI thread answers them.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ui/WaitFor.hpp"

namespace ovra::atspi {

inline const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
inline const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
inline const QString kAction = QStringLiteral("org.a11y.atspi.Action");

struct Node {
    QString service;
    QString path;
};

class Bus {
public:
    explicit Bus(QDBusConnection bus) : bus_(std::move(bus)) {}

    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        auto message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 5000);
    }

    std::vector<Node> children(const Node& node) const {
        std::vector<Node> result;
        auto reply = call(node, kAccessible, QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return result;
        const auto argument = reply.arguments().at(0).value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString service;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> service >> path;
            argument.endStructure();
            result.push_back({service, path.path()});
        }
        argument.endArray();
        return result;
    }

    // A method of the Accessible interface that answers with a text
    // ("GetRoleName").
    QString text(const Node& node, const QString& method) const {
        auto reply = call(node, kAccessible, method);
        return reply.arguments().isEmpty() ? QString() : reply.arguments().at(0).toString();
    }

    // A text property of the Accessible interface ("Name", "Description").
    QString property(const Node& node, const QString& name) const {
        auto reply =
            call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {kAccessible, name});
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
    }

    // The applications on the bus: the registry's children, else every
    // other connection's root.
    std::vector<Node> applications() const {
        std::vector<Node> roots = children({QStringLiteral("org.a11y.atspi.Registry"), kRootPath});
        if (!roots.empty()) return roots;
        auto names = bus_.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        for (const auto& name : names.arguments().value(0).toStringList())
            if (name.startsWith(u':') && name != bus_.baseService()) roots.push_back({name, kRootPath});
        return roots;
    }

private:
    QDBusConnection bus_;
};

// Runs `work` with a connection to the accessibility bus on a thread of its
// own, named `name`, while the GUI thread keeps answering the queries.
// Returns what went wrong ("" when the work ran and ended in time); `work`
// may report its own failures through what it captures.
inline std::string onAccessibilityBus(const QString& name, const std::function<void(QDBusConnection)>& work,
                                      int timeoutMs = 60000) {
    std::atomic<bool> done{false};
    std::string failure;
    const QString sessionName = name + QStringLiteral("-session");
    std::thread probeThread([&] {
        {
            auto session = QDBusConnection::connectToBus(QDBusConnection::SessionBus, sessionName);
            auto address = session.call(
                QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
            const QString busAddress = address.arguments().value(0).toString();
            if (busAddress.isEmpty())
                failure = "no accessibility bus: " + address.errorMessage().toStdString();
            else
                work(QDBusConnection::connectToBus(busAddress, name));
        }
        QDBusConnection::disconnectFromBus(name);
        QDBusConnection::disconnectFromBus(sessionName);
        done = true;
    });
    const bool finished = fixtures::waitFor([&] { return done.load(); }, timeoutMs);
    probeThread.join();
    if (!finished && failure.empty()) failure = "the probe did not finish";
    return failure;
}

}  // namespace ovra::atspi
