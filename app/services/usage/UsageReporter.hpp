#pragma once
// Collects usage events in memory and posts them in small reports: 5 seconds
// after a quiet queue's first event, at once when 20 wait, with a growing
// back-off while the endpoint fails. Nothing is ever written to disk, and
// switching sharing off forgets everything.

#include <QFuture>

#include <memory>

#include "services/usage/UsageFlushScheduler.hpp"
#include "services/usage/UsageRecording.hpp"
#include "services/usage/UsageReportTransport.hpp"
#include "usage/UsageQueue.hpp"
#include "usage/UsageReport.hpp"

namespace ovra {

class PreferencesStore;

class UsageReporter final : public UsageRecording {
public:
    // `transport` and `scheduler` must outlive the reporter.
    UsageReporter(UsageContext context, Url endpoint, bool isSharingEnabled, UsageReportTransport& transport,
                  UsageFlushScheduler& scheduler, UsageFlushPolicy policy = UsageFlushPolicy::standard());
    ~UsageReporter() override;

    void record(const UsageEvent& event) override;
    void setSharingEnabled(bool enabled) override;
    QFuture<void> flush() override;

    // For tests: the events waiting and the failures since the last success.
    std::size_t pendingCount() const;
    std::int64_t consecutiveFailures() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

namespace UsageReporting {
// The recorder of this run: silent without an endpoint; otherwise a reporter
// with the context of this installation ("linux", the kernel's major.minor,
// the resolved language), starting with the sharing preference. The returned
// object owns its transport and scheduler, which live on `context`'s thread.
std::unique_ptr<UsageRecording> live(AppDistribution distribution, const PreferencesStore& preferences,
                                     QObject* context);
// Whether this run has a report endpoint at all (the build's address, or in
// debug builds OVRA_USAGE_ENDPOINT): without one nothing is ever sent,
// whatever the sharing preference says.
bool canSend();
// The kernel release ("6.1.0-18-amd64") as a version token ("6.1").
std::string kernelVersionToken(std::string_view release);
}  // namespace UsageReporting

}  // namespace ovra
