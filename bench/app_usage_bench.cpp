// record() must never wait for the network: its latency while a report hangs
// on the wire against its latency with nothing being sent.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "services/usage/UsageReporter.hpp"

using namespace ovra;

namespace {

// Calls come due only when the benchmark says so (here: never by itself).
class IdleScheduler final : public UsageFlushScheduler {
public:
    struct Call final : ScheduledCall {
        void cancel() override {}
    };
    std::shared_ptr<ScheduledCall> after(double, std::function<void()> task) override {
        pending.push_back(std::move(task));
        return std::make_shared<Call>();
    }
    void runPending() {
        auto tasks = std::move(pending);
        pending.clear();
        for (auto& task : tasks) task();
    }
    std::vector<std::function<void()>> pending;
};

// A transport whose sends never finish while `hang` is set.
class HangingTransport final : public UsageReportTransport {
public:
    void send(const UsageReportRequest&, std::function<void(bool)> done) override {
        if (hang) {
            held.push_back(std::move(done));
        } else {
            done(true);
        }
    }
    bool hang = true;
    std::vector<std::function<void(bool)>> held;
};

void recordLatency(benchmark::State& state) {
    const bool hanging = state.range(0) != 0;
    IdleScheduler scheduler;
    HangingTransport transport;
    transport.hang = hanging;
    UsageReporter reporter(
        UsageContext::make(UsagePlatform::linux_, "0.1.0", UsageDistribution::direct, "6.1", AppLanguage::english),
        *Url::parse("https://ovra.example/api/usage"), true, transport, scheduler);
    const UsageEvent event{UsageEventName::wallpaperApplied, UsageEventDetail::make("rotation")};
    if (hanging) {
        // Put a report on the wire that never comes back.
        for (int i = 0; i < 20; ++i) reporter.record(event);
        scheduler.runPending();
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        reporter.record(event);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (scheduler.pending.size() > 64) scheduler.pending.clear();
    }
    std::sort(micros.begin(), micros.end());
    auto percentile = [&](double p) { return micros[std::min(micros.size() - 1, std::size_t(p * micros.size()))]; };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = micros.back();
    state.SetLabel(hanging ? "transport hangs" : "idle");
}
BENCHMARK(recordLatency)->Arg(0)->Arg(1)->Iterations(200000);

}  // namespace
