#pragma once
// Watches the application's events of chosen types while its owner widget is
// shown in a window; the handler returns true to swallow an event.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

namespace ovra {

class AppEventMonitor : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(QObject* receiver, QEvent* event)>;

    AppEventMonitor(QWidget* owner, QSet<QEvent::Type> types, Handler handler);
    bool isMonitoring() const { return monitoring_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QPointer<QWidget> owner_;
    QSet<QEvent::Type> types_;
    Handler handler_;
    bool monitoring_ = false;
};

}  // namespace ovra
