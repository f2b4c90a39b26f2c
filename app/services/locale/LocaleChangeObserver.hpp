#pragma once
// Tells the application state when the locale changes, so the resolved
// language can follow. Linux sends no session-wide signal for this (a new
// locale applies at the next login); the observer watches the application's
// own locale-change event, which is what changes while Ovra runs.

#include <QObject>
#include <QPointer>

#include <functional>
#include <mutex>

namespace ovra {

class LocaleChangeObserving {
public:
    virtual ~LocaleChangeObserving() = default;
    // Begins observing, replacing any earlier observation and action.
    virtual void start(std::function<void()> action) = 0;
    // Ends observing; harmless when not observing.
    virtual void stop() = 0;
};

class LocaleChangeObserver final : public QObject, public LocaleChangeObserving {
    Q_OBJECT
public:
    // Watches `target` (the application object in production).
    explicit LocaleChangeObserver(QObject* target);
    ~LocaleChangeObserver() override;

    void start(std::function<void()> action) override;
    void stop() override;
    bool isObserving() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> target_;
    mutable std::mutex mutex_;
    bool observing_ = false;
    std::function<void()> action_;
};

}  // namespace ovra
