#pragma once
// The events that make the rotation scheduler check whether a rotation is
// due: a repeating interval, the computer waking from sleep, and the
// application becoming active. Each is an object with one signal, so tests
// hand in their own.

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

namespace ovra {

class RotationTrigger : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Called while the scheduler listens; an interval starts and stops here.
    virtual void activate() {}
    virtual void deactivate() {}

signals:
    void fired();
};

// Fires every `intervalMs` while active.
class IntervalTrigger : public RotationTrigger {
    Q_OBJECT

public:
    explicit IntervalTrigger(int intervalMs, QObject* parent = nullptr);
    void activate() override;
    void deactivate() override;
    bool isRunning() const { return timer_.isActive(); }

private:
    QTimer timer_;
};

// Fires when logind reports the end of a sleep (PrepareForSleep(false)) on
// the system bus. Without logind it never fires.
class WakeTrigger : public RotationTrigger {
    Q_OBJECT

public:
    explicit WakeTrigger(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

private slots:
    void prepareForSleep(bool sleeping);
};

// Fires when the application becomes the active one.
class ActivationTrigger : public RotationTrigger {
    Q_OBJECT

public:
    explicit ActivationTrigger(QObject* parent = nullptr);
};

}  // namespace ovra
