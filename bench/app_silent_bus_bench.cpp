// Time to Ovra's first painted window on a private session bus: with nothing
// on it, and with a desktop portal and a StatusNotifier watcher that own
// their names but never answer. Nothing before the first paint may wait on
// either. Needs a display (run under Xvfb):
//   xvfb-run -a build/release/bench/app_silent_bus_bench
// Each iteration runs both, one after the other, with fresh configuration
// folders; the counters are the medians and their ratio.
// OVRA_BENCH_PROGRAM names another build of Ovra.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A session bus of our own for one run; stopped with the object.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForReadyRead(5000)) return;
        address_ = QString::fromLatin1(daemon_.readLine().trimmed());
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

QString ovraProgram() {
    const QString named = qEnvironmentVariable("OVRA_BENCH_PROGRAM");
    return named.isEmpty() ? QStringLiteral(OVRA_PROGRAM) : named;
}

// Milliseconds to the first paint; negative when it never painted.
double firstPaint(bool silentServices) {
    PrivateBus bus;
    if (bus.address().isEmpty()) return -1;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    QProcess services;
    if (silentServices) {
        services.setProcessEnvironment(env);
        services.start(QStringLiteral(OVRA_SILENT_SERVICES_PROGRAM), {});
        if (!services.waitForReadyRead(10000) || !services.readAll().contains("ready")) return -1;
    }
    env.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QStringLiteral("report"));
    QProcess ovra;
    ovra.setProcessEnvironment(env);
    ovra.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    ovra.start(ovraProgram(), {});
    QByteArray seen;
    double ms = -1;
    while (timer.elapsed() < 30000) {
        if (!ovra.waitForReadyRead(50) && ovra.state() == QProcess::NotRunning) break;
        seen += ovra.readAll();
        if (seen.contains("first-paint")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    ovra.kill();
    ovra.waitForFinished(5000);
    services.kill();
    services.waitForFinished(5000);
    return ms;
}

void BM_FirstPaintQuietAndSilentBus(benchmark::State& state) {
    std::vector<double> quiet, silent;
    for (auto _ : state) {
        const double q = firstPaint(false);
        const double s = firstPaint(true);
        if (q < 0 || s < 0) {
            state.SkipWithError("Ovra never painted (no display or no dbus-daemon?)");
            return;
        }
        quiet.push_back(q);
        silent.push_back(s);
        state.SetIterationTime((q + s) / 1000.0);
    }
    state.counters["quiet_ms"] = median(quiet);
    state.counters["silent_ms"] = median(silent);
    state.counters["ratio"] = median(silent) / median(quiet);
}

}  // namespace

BENCHMARK(BM_FirstPaintQuietAndSilentBus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
