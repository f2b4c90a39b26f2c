#pragma once
// Asks the session bus whether a tray host exists (a StatusNotifier watcher
// with a registered host) once at start, and watches for a watcher that
// appears later: Qt keeps the answer it had at start for the whole process,
// so a late host only asks for a restart.

#include <QDBusConnection>
#include <QObject>

#include "menubar/model/TrayHostDecision.hpp"

class QDBusServiceWatcher;

namespace ovra {

class TrayHostProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";

    TrayHostProbe(QDBusConnection bus, QString platformName, QObject* parent = nullptr);
    // Fixed answers, for tests and sessions without a bus.
    TrayHostProbe(bool availableAtStart, bool availableNow, QObject* parent = nullptr);

    static TrayHostFacts readFacts(QDBusConnection bus, const QString& platformName);

    bool availableAtStart() const { return atStart_; }
    bool availableNow() const { return now_; }
    TraySettingState settingState() const { return traySettingState(atStart_, now_); }
    void setAvailableNow(bool available);

signals:
    void changed();

private:
    void recheck();

    QDBusConnection bus_;
    QString platformName_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool atStart_ = false;
    bool now_ = false;
};

}  // namespace ovra
