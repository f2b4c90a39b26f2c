#pragma once
// Whether the network monitor found a usable path: pictures not kept on disk
// cannot load while the application is offline. False while nothing is known.
// The application state keeps it current; changed() tells only of a real
// change. GUI thread only.

#include <QObject>

namespace ovra {

class NetworkState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isOffline() const { return isOffline_; }

signals:
    void changed();

private:
    // Only the state hears from the network monitor.
    friend class AppState;
    void setOffline(bool offline) {
        if (offline == isOffline_) return;
        isOffline_ = offline;
        emit changed();
    }

    bool isOffline_ = false;
};

}  // namespace ovra
