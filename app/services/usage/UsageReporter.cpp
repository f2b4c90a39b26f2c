#include "services/usage/UsageReporter.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QPromise>
#include <QProcessEnvironment>

#include <sys/utsname.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "catalog/LanguagePreference.hpp"
#include "services/preferences/PreferencesStore.hpp"
#include "services/usage/UsageBuildSettings.hpp"
#include "support/LockIsolated.hpp"

namespace ovra {

struct UsageReporter::Impl : std::enable_shared_from_this<Impl> {
    struct State {
        UsageQueue queue;
        bool isSharingEnabled = false;
        std::int64_t consecutiveFailures = 0;
        std::shared_ptr<ScheduledCall> scheduledFlush;
        std::uint64_t scheduledFlushID = 0;
        bool flushActive = false;
        std::vector<std::shared_ptr<QPromise<void>>> flushWaiters;
    };

    Impl(UsageContext context, Url endpoint, UsageReportTransport& transport, UsageFlushScheduler& scheduler,
         UsageFlushPolicy policy, bool sharing)
        : context(std::move(context)),
          endpoint(std::move(endpoint)),
          transport(transport),
          scheduler(scheduler),
          policy(policy) {
        state.withLock([&](State& s) { s.isSharingEnabled = sharing; });
    }

    const UsageContext context;
    const Url endpoint;
    UsageReportTransport& transport;
    UsageFlushScheduler& scheduler;
    const UsageFlushPolicy policy;
    LockIsolated<State> state;

    // Under the lock: replaces any scheduled flush with one after `seconds`.
    void scheduleLocked(State& s, double seconds) {
        if (s.scheduledFlush) s.scheduledFlush->cancel();
        const std::uint64_t id = ++s.scheduledFlushID;
        std::weak_ptr<Impl> weak = weak_from_this();
        s.scheduledFlush = scheduler.after(seconds, [weak, id] {
            const auto self = weak.lock();
            if (!self) return;
            const bool current = self->state.withLock([&](State& st) {
                if (st.scheduledFlushID != id) return false;
                st.scheduledFlush.reset();
                return true;
            });
            if (current) self->startOrJoinFlush();
        });
    }

    QFuture<void> startOrJoinFlush() {
        auto waiter = std::make_shared<QPromise<void>>();
        waiter->start();
        QFuture<void> future = waiter->future();
        const bool startDrain = state.withLock([&](State& s) {
            s.flushWaiters.push_back(waiter);
            if (s.flushActive) return false;
            s.flushActive = true;
            return true;
        });
        if (startDrain) drain();
        return future;
    }

    void finishFlush() {
        std::vector<std::shared_ptr<QPromise<void>>> waiters = state.withLock([](State& s) {
            s.flushActive = false;
            return std::exchange(s.flushWaiters, {});
        });
        for (const auto& waiter : waiters) waiter->finish();
    }

    void drain() {
        struct Step {
            std::vector<UsageEvent> batch;
            std::optional<UsageReportRequest> request;
        };
        std::optional<Step> step = state.withLock([&](State& s) -> std::optional<Step> {
            if (!s.isSharingEnabled || s.queue.isEmpty()) return std::nullopt;
            auto [batch, remaining] = s.queue.takingBatch(UsageReport::maximumEvents);
            s.queue = std::move(remaining);
            Step next{std::move(batch), std::nullopt};
            try {
                next.request = UsageReportRequest::make(endpoint, UsageReport::make(context, next.batch));
            } catch (const std::exception&) {
                // A report that cannot be encoded leaves with its batch.
            }
            return next;
        });
        if (!step || !step->request) {
            finishFlush();
            return;
        }
        std::weak_ptr<Impl> weak = weak_from_this();
        transport.send(*step->request, [weak, batch = std::move(step->batch)](bool accepted) {
            const auto self = weak.lock();
            if (!self) return;
            if (accepted) {
                self->state.withLock([](State& s) { s.consecutiveFailures = 0; });
                self->drain();
                return;
            }
            self->state.withLock([&](State& s) {
                if (!s.isSharingEnabled) return;
                s.queue = s.queue.restoring(batch);
                ++s.consecutiveFailures;
                self->scheduleLocked(s, self->policy.retryDelay(s.consecutiveFailures));
            });
            self->finishFlush();
        });
    }
};

UsageReporter::UsageReporter(UsageContext context, Url endpoint, bool isSharingEnabled, UsageReportTransport& transport,
                             UsageFlushScheduler& scheduler, UsageFlushPolicy policy)
    : impl_(std::make_shared<Impl>(std::move(context), std::move(endpoint), transport, scheduler, policy,
                                   isSharingEnabled)) {}

UsageReporter::~UsageReporter() {
    auto waiters = impl_->state.withLock([](Impl::State& s) {
        if (s.scheduledFlush) s.scheduledFlush->cancel();
        s.scheduledFlush.reset();
        return std::exchange(s.flushWaiters, {});
    });
    for (const auto& waiter : waiters) waiter->finish();
}

void UsageReporter::record(const UsageEvent& event) {
    impl_->state.withLock([&](Impl::State& s) {
        if (!s.isSharingEnabled) return;
        s.queue = s.queue.enqueuing(event);
        if (impl_->policy.shouldFlushImmediately(s.queue.count())) {
            impl_->scheduleLocked(s, 0);
        } else if (!s.scheduledFlush) {
            impl_->scheduleLocked(s, impl_->policy.delay);
        }
    });
}

void UsageReporter::setSharingEnabled(bool enabled) {
    impl_->state.withLock([&](Impl::State& s) {
        s.isSharingEnabled = enabled;
        if (enabled) return;
        s.queue = UsageQueue();
        s.consecutiveFailures = 0;
        if (s.scheduledFlush) s.scheduledFlush->cancel();
        s.scheduledFlush.reset();
    });
}

QFuture<void> UsageReporter::flush() { return impl_->startOrJoinFlush(); }

std::size_t UsageReporter::pendingCount() const {
    return impl_->state.withLock([](const Impl::State& s) { return s.queue.count(); });
}

std::int64_t UsageReporter::consecutiveFailures() const {
    return impl_->state.withLock([](const Impl::State& s) { return s.consecutiveFailures; });
}

QFuture<void> SilentUsageRecorder::flush() { return QtFuture::makeReadyFuture(); }

std::string UsageReporting::kernelVersionToken(std::string_view release) {
    std::int64_t numbers[2] = {0, 0};
    const char* p = release.data();
    const char* end = p + release.size();
    for (int i = 0; i < 2; ++i) {
        const auto result = std::from_chars(p, end, numbers[i]);
        if (result.ec != std::errc()) return UsageContext::versionToken(std::nullopt);
        p = result.ptr;
        if (i == 0) {
            if (p == end || *p != '.') return UsageContext::versionToken(std::nullopt);
            ++p;
        }
    }
    return UsageContext::versionToken(UsageContext::osVersionToken(numbers[0], numbers[1]));
}

namespace {

// A reporter that owns its transport and scheduler.
class LiveUsageReporter final : public UsageRecording {
public:
    LiveUsageReporter(UsageContext context, Url endpoint, bool sharing, QObject* owner)
        : transport_(new NetworkUsageTransport(owner)),
          scheduler_(transport_),
          reporter_(std::move(context), std::move(endpoint), sharing, *transport_, scheduler_) {}
    ~LiveUsageReporter() override { transport_->deleteLater(); }

    void record(const UsageEvent& event) override { reporter_.record(event); }
    void setSharingEnabled(bool enabled) override { reporter_.setSharingEnabled(enabled); }
    QFuture<void> flush() override { return reporter_.flush(); }

private:
    NetworkUsageTransport* transport_;
    QtUsageFlushScheduler scheduler_;
    UsageReporter reporter_;
};

}  // namespace

namespace {

std::optional<Url> endpointOfThisRun() {
    std::map<std::string, std::string> environment;
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    for (const QString& key : process.keys()) {
        environment[key.toStdString()] = process.value(key).toStdString();
    }
    return UsageReportEndpoint::resolve(environment, usage::isDebugBuild, usage::productionEndpoint);
}

}  // namespace

bool UsageReporting::canSend() { return endpointOfThisRun().has_value(); }

std::unique_ptr<UsageRecording> UsageReporting::live(AppDistribution distribution, const PreferencesStore& preferences,
                                                     QObject* context) {
    auto endpoint = endpointOfThisRun();
    if (!endpoint) return std::make_unique<SilentUsageRecorder>();

    struct utsname system {};
    const std::string osVersion =
        uname(&system) == 0 ? kernelVersionToken(system.release) : UsageContext::versionToken(std::nullopt);
    std::vector<std::string> preferred;
    for (const QString& language : QLocale::system().uiLanguages()) preferred.push_back(language.toStdString());
    const UsageContext usageContext =
        UsageContext::make(UsagePlatform::linux_, usage::applicationVersion, usageDistribution(distribution), osVersion,
                           resolved(preferences.languagePreference(), preferred));
    return std::make_unique<LiveUsageReporter>(usageContext, *endpoint, preferences.sharesAnonymousUsageData(),
                                               context);
}

}  // namespace ovra
