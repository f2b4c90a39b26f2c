// Start-up time and idle memory of Ovra beside a bare Qt Widgets window
// program built the same way, measured in the same run. Needs a display
// (run under Xvfb):
//   xvfb-run -a build/release/bench/app_startup_bench
// Each program runs with fresh, empty configuration and runtime folders.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

QProcessEnvironment environment(const QTemporaryDir& dir, const char* probe)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QString::fromLatin1(probe));
    return env;
}

// Milliseconds from the start of the process to its first painted window,
// or a negative number when it never painted.
double startToFirstPaint(QProcess& process, const QString& program, const char* probe, const QTemporaryDir& dir)
{
    process.setProcessEnvironment(environment(dir, probe));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray seen;
    while (timer.elapsed() < 20000) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning) break;
        seen += process.readAll();
        if (seen.contains("first-paint\n")) return double(timer.nsecsElapsed()) / 1e6;
    }
    return -1;
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished(5000);
}

long residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void BM_StartToFirstPaint(benchmark::State& state, const char* program)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess process;
        const double ms = startToFirstPaint(process, QString::fromLocal8Bit(program), "report", dir);
        stop(process);
        if (ms < 0) {
            state.SkipWithError("the program never painted (no display?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

// Resident memory after 60 idle seconds with the window closed.
void BM_IdleResidentMemory(benchmark::State& state, const char* program)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess process;
        if (startToFirstPaint(process, QString::fromLocal8Bit(program), "close", dir) < 0) {
            stop(process);
            state.SkipWithError("the program never painted (no display?)");
            return;
        }
        QThread::sleep(60);
        const long kb = residentKilobytes(process.processId());
        stop(process);
        state.counters["rss_MB"] = double(kb) / 1024.0;
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartToFirstPaint, bare, OVRA_BARE_WINDOW_PROGRAM)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_StartToFirstPaint, ovra, OVRA_PROGRAM)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_IdleResidentMemory, bare, OVRA_BARE_WINDOW_PROGRAM)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleResidentMemory, ovra, OVRA_PROGRAM)->Iterations(1)->Unit(benchmark::kSecond);
