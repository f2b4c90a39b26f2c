#pragma once
// SIGTERM and SIGINT (the session ending, a service manager, Ctrl+C in a
// terminal) become a signal on the GUI thread, so that Ovra can save what is
// pending and quit as its own Quit does, instead of dying mid-write.

#include <QObject>

class QSocketNotifier;

namespace ovra {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per process.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // Once per signal received.
    void terminationRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ovra
