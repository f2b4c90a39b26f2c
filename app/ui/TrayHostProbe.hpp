#pragma once
// Asks the session bus whether a tray host exists (a StatusNotifier watcher
// with a registered host) once at start, and watches for a watcher that
// appears later: Qt keeps the answer it had at start for the whole process,
// so a late host only asks for a restart.
//
// The question is asked without blocking: a watcher that is slow or silent
// never holds up the first window. Until the first answer comes there is no
// tray; the first answer is the one "at start", announced by `changed`.

#include <QDBusConnection>
#include <QObject>

#include <functional>

#include "ui/model/TrayHostDecision.hpp"

class QDBusServiceWatcher;

namespace ovra {

class TrayHostProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";

    // How long the watcher may take to say whether a host is registered.
    static constexpr int answerTimeoutMs = 2000;

    TrayHostProbe(QDBusConnection bus, QString platformName, QObject* parent = nullptr);
    // Fixed answers, for tests and sessions without a bus.
    TrayHostProbe(bool availableAtStart, bool availableNow, QObject* parent = nullptr);

    bool hasAnswered() const { return answered_; }
    bool availableAtStart() const { return atStart_; }
    bool availableNow() const { return now_; }
    TraySettingState settingState() const { return traySettingState(atStart_, now_); }
    void setAvailableNow(bool available);

    // Asks the watcher once more, with the short time-out, right before the
    // tray icon is made: Qt's tray icon asks the watcher to describe itself
    // and waits for it up to 25 seconds on the GUI thread, so a watcher that
    // answered the probe and then hung would freeze Ovra. `then` gets false
    // when it does not answer in time; the tray then counts as absent (the
    // window offers the panel). Fixed-answer probes answer true at once.
    void confirmWatcherAnswers(std::function<void(bool answers)> then);

signals:
    void changed();

private slots:
    void recheck();

private:
    void answer(bool available);

    QDBusConnection bus_;
    QString platformName_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool answered_ = false;
    quint64 asked_ = 0;
    bool atStart_ = false;
    bool now_ = false;
};

}  // namespace ovra
