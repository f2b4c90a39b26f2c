#pragma once
// Anonymous usage reporting as the application holds it.

#include <QFuture>

#include "usage/UsageEvent.hpp"

namespace ovra {

class UsageRecording {
public:
    virtual ~UsageRecording() = default;
    // Returns at once; dropped while sharing is off.
    virtual void record(const UsageEvent& event) = 0;
    // Switching off empties the queue and cancels any waiting send.
    virtual void setSharingEnabled(bool enabled) = 0;
    // Finishes when the send it starts or joins has ended.
    virtual QFuture<void> flush() = 0;
};

// Records nothing: the recorder of builds without a report endpoint.
class SilentUsageRecorder final : public UsageRecording {
public:
    void record(const UsageEvent&) override {}
    void setSharingEnabled(bool) override {}
    QFuture<void> flush() override;
};

}  // namespace ovra
