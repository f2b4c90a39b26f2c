// Start-up time and idle memory of Ovra beside a bare Qt Widgets window
// program built the same way, measured in the same run. Needs a display
// (run under Xvfb):
//   xvfb-run -a build/release/bench/app_startup_bench
// BM_FirstVisit times the first visits to the timeline and the graph beside a
// tab switch and a view switch.
// BM_StartToFirstPaintPairs alternates the two programs; with
// OVRA_BENCH_PAIRS_LIST set it also lists every pair.
// Each program runs with fresh, empty configuration and runtime folders.
// OVRA_BENCH_PROGRAM and OVRA_BENCH_BARE_PROGRAM, when set, name other builds
// of the two programs (to compare two builds of Ovra in the same session).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "data/ShippedDataGuard.hpp"

namespace {

QProcessEnvironment environment(const QTemporaryDir& dir, const char* probe) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("OVRA_FIRST_PAINT_PROBE"), QString::fromLatin1(probe));
    return env;
}

// Milliseconds from the start of the process to its first painted window,
// or a negative number when it never painted. Ovra's window counts once it
// has painted the gallery with its cards; a window that painted no card (the
// catalog was not found) stops the benchmark, which would otherwise time an
// empty window. The bare window reports a plain "first-paint".
double startToFirstPaint(QProcess& process, const QString& program, const char* probe, const QTemporaryDir& dir) {
    process.setProcessEnvironment(environment(dir, probe));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray seen;
    while (timer.elapsed() < 20000) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning) break;
        seen += process.readAll();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (const auto cards = ovra::bench::firstPaintCards(std::string_view(seen.constData(), seen.size()))) {
            if (*cards == 0) {
                process.kill();
                ovra::bench::stopForMissingData("app_startup_bench",
                                                program.toStdString() +
                                                    " painted its window without gallery cards: the "
                                                    "artwork catalog was not found");
            }
            return ms;
        }
        if (seen.contains("first-paint\n")) return ms;
    }
    return -1;
}

// The program built beside this benchmark, unless the environment names another.
QString programPath(const char* variable, const char* builtIn) {
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? QString::fromLocal8Bit(builtIn) : named;
}

void stop(QProcess& process) {
    process.kill();
    process.waitForFinished(5000);
}

// Resident memory of a process in kilobytes: all of it, its anonymous part
// (heaps, stacks) and its file-backed part (libraries, fonts, data files).
struct Resident {
    long total = -1;
    long anonymous = -1;
    long file = -1;
    // Proportional share: a page shared with n processes counts 1/n.
    long proportional = -1;
};

Resident residentKilobytes(qint64 pid) {
    Resident resident;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return resident;
    const auto value = [](const QByteArray& line, int prefix) {
        return line.mid(prefix).trimmed().split(' ').first().toLong();
    };
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) resident.total = value(line, 6);
        if (line.startsWith("RssAnon:")) resident.anonymous = value(line, 8);
        if (line.startsWith("RssFile:")) resident.file = value(line, 8);
    }
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:")) resident.proportional = value(line, 4);
        }
    }
    return resident;
}

void BM_StartToFirstPaint(benchmark::State& state, const char* variable, const char* program) {
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess process;
        const double ms = startToFirstPaint(process, programPath(variable, program), "report", dir);
        stop(process);
        if (ms < 0) {
            state.SkipWithError("the program never painted (no display?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The two programs one after the other in each iteration, so that both meet
// the same machine load: the medians of each and the ratio of the medians.
void BM_StartToFirstPaintPairs(benchmark::State& state) {
    std::vector<double> bare, ovra, ratios;
    for (auto _ : state) {
        double ms[2] = {-1, -1};
        const char* variables[2] = {"OVRA_BENCH_BARE_PROGRAM", "OVRA_BENCH_PROGRAM"};
        const char* programs[2] = {OVRA_BARE_WINDOW_PROGRAM, OVRA_PROGRAM};
        for (int i = 0; i < 2; ++i) {
            QTemporaryDir dir;
            QProcess process;
            ms[i] = startToFirstPaint(process, programPath(variables[i], programs[i]), "report", dir);
            stop(process);
        }
        if (ms[0] < 0 || ms[1] < 0) {
            state.SkipWithError("a program never painted (no display?)");
            return;
        }
        bare.push_back(ms[0]);
        ovra.push_back(ms[1]);
        ratios.push_back(ms[1] / ms[0]);
        state.SetIterationTime((ms[0] + ms[1]) / 1000.0);
    }
    state.counters["pairs"] = double(bare.size());
    state.counters["bare_ms"] = median(bare);
    state.counters["ovra_ms"] = median(ovra);
    state.counters["ratio"] = median(ovra) / median(bare);
    state.counters["pair_ratio_median"] = median(ratios);
    if (qEnvironmentVariableIsSet("OVRA_BENCH_PAIRS_LIST")) {
        for (std::size_t i = 0; i < bare.size(); ++i)
            std::fprintf(stderr, "pair %2zu  bare %6.1f ms  ovra %6.1f ms  ratio %.2f\n", i + 1, bare[i], ovra[i],
                         ratios[i]);
    }
}

// Waits for `line` in the program's output; false when it never came.
bool waitForLine(QProcess& process, const QByteArray& line, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QByteArray seen;
    while (timer.elapsed() < timeoutMs) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning) break;
        seen += process.readAll();
        if (seen.contains(line)) return true;
    }
    return false;
}

// Resident memory of both programs `idleSeconds` after their windows closed
// (60 s: the quiet spell after which Ovra also lets go of its catalog data
// has passed; 10 s: only what the window's close gives back): Ovra's either
// at its first paint ("close") or after its scripted use ("use": 20 pages
// scrolled, three details opened and closed), the bare window's at its first
// paint. Both programs are started together and
// measured at the same moment, so the machine's load and caches are the same
// for both. Library pages that other processes also map stay resident
// whatever a program does, so the resident figure depends on what else runs;
// the proportional one shares them out.
void idleResidentMemory(benchmark::State& state, const char* ovraProbe, int idleSeconds) {
    for (auto _ : state) {
        QTemporaryDir bareDir;
        QTemporaryDir ovraDir;
        QProcess bare;
        QProcess ovra;
        const bool painted =
            startToFirstPaint(bare, programPath("OVRA_BENCH_BARE_PROGRAM", OVRA_BARE_WINDOW_PROGRAM), "close",
                              bareDir) >= 0 &&
            startToFirstPaint(ovra, programPath("OVRA_BENCH_PROGRAM", OVRA_PROGRAM), ovraProbe, ovraDir) >= 0;
        if (!painted) {
            stop(bare);
            stop(ovra);
            state.SkipWithError("a program never painted (no display?)");
            return;
        }
        if (qstrcmp(ovraProbe, "use") == 0 && !waitForLine(ovra, "used\n", 120000)) {
            stop(bare);
            stop(ovra);
            state.SkipWithError("Ovra did not finish its scripted use");
            return;
        }
        QThread::sleep(idleSeconds);
        const Resident b = residentKilobytes(bare.processId());
        const Resident o = residentKilobytes(ovra.processId());
        // After its use Ovra says what its caches still hold (QProcess reads
        // only while it is waited on).
        ovra.waitForReadyRead(1000);
        const QByteArray said = ovra.readAll();
        stop(bare);
        stop(ovra);
        if (const auto at = said.indexOf("caches bytes="); at >= 0)
            state.counters["ovra_caches_MB"] = said.mid(at + 13).split('\n').first().toDouble() / (1024.0 * 1024.0);
        state.counters["bare_MB"] = double(b.total) / 1024.0;
        state.counters["ovra_MB"] = double(o.total) / 1024.0;
        state.counters["ratio"] = double(o.total) / double(b.total);
        state.counters["bare_anon_MB"] = double(b.anonymous) / 1024.0;
        state.counters["ovra_anon_MB"] = double(o.anonymous) / 1024.0;
        state.counters["bare_file_MB"] = double(b.file) / 1024.0;
        state.counters["ovra_file_MB"] = double(o.file) / 1024.0;
        state.counters["bare_pss_MB"] = double(b.proportional) / 1024.0;
        state.counters["ovra_pss_MB"] = double(o.proportional) / 1024.0;
        state.counters["pss_ratio"] = double(o.proportional) / double(b.proportional);
    }
}

// The first visits to the art-history views, as a person makes them: Ovra
// starts, its window idles a few seconds after painting the gallery, then
// the probe switches between two resident tabs (the reference), opens the
// timeline and the graph for the first time, and switches back to each. Each
// figure runs from the switch to its view's painted frame (the graph's with
// a scene of its own); the medians of three starts.
void BM_FirstVisit(benchmark::State& state) {
    std::vector<double> figures[5];
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess process;
        const QString program = programPath("OVRA_BENCH_PROGRAM", OVRA_PROGRAM);
        if (startToFirstPaint(process, program, "visit", dir) < 0) {
            stop(process);
            state.SkipWithError("Ovra never painted (no display?)");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        QByteArray seen;
        while (!seen.contains("visit ") || !seen.endsWith('\n')) {
            if (timer.elapsed() > 120000 || seen.contains("visit failed")) break;
            if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning) break;
            seen += process.readAll();
        }
        stop(process);
        const auto at = seen.indexOf("visit tab-switch=");
        double ms[5] = {};
        if (at < 0 || std::sscanf(seen.constData() + at,
                                  "visit tab-switch=%lf timeline=%lf graph=%lf view-switch=%lf graph-again=%lf", &ms[0],
                                  &ms[1], &ms[2], &ms[3], &ms[4]) != 5) {
            state.SkipWithError(("the visit did not finish: " + seen.right(200).toStdString()).c_str());
            return;
        }
        for (int i = 0; i < 5; ++i) figures[i].push_back(ms[i]);
        state.SetIterationTime((ms[1] + ms[2]) / 1000.0);
    }
    const char* names[5] = {"tab_switch_ms", "timeline_ms", "graph_ms", "view_switch_ms", "graph_again_ms"};
    for (int i = 0; i < 5; ++i) state.counters[names[i]] = median(figures[i]);
    state.counters["timeline_vs_tab_switch"] = median(figures[1]) / median(figures[0]);
    state.counters["graph_vs_view_switch"] = median(figures[2]) / median(figures[3]);
}

// The first-paint scenario.
void BM_IdleResidentMemory(benchmark::State& state) { idleResidentMemory(state, "close", 60); }

// After use: Ovra's window closed after the scripted use. With the
// development image host set (OVRA_DEVELOPMENT_IMAGE_HOST) the use shows
// pictures, as a person's would.
void BM_IdleResidentMemoryAfterUse(benchmark::State& state) { idleResidentMemory(state, "use", 60); }

// The same 10 seconds after the close: what closing the window gave back
// soon after it closed.
void BM_ResidentMemorySoonAfterUse(benchmark::State& state) { idleResidentMemory(state, "use", 10); }

// While Ovra idles without its window the gallery's indexes are let go; a
// worker builds them again when the window opens. This is how long the
// gallery stays cold: building every index of the bundled visible catalog,
// beside a search that finds them all built.
void BM_GalleryIndexesRebuild(benchmark::State& state) {
    ovra::bench::requireShippedData("app_startup_bench", {});
    const auto catalog = ovra::ArtworkCatalog::loadBundled()->visible(false);
    for (auto _ : state) {
        state.PauseTiming();
        catalog->gallery().releaseIndexes();
        state.ResumeTiming();
        catalog->gallery().prepare();
    }
    state.counters["artworks"] = double(catalog->artworks().size());
}

void BM_GalleryQueryOnBuiltIndexes(benchmark::State& state) {
    const auto catalog = ovra::ArtworkCatalog::loadBundled()->visible(false);
    catalog->gallery().prepare();
    std::size_t i = 0;
    for (auto _ : state) {
        // A new query each time, so the recent-results cache does not answer.
        std::string query = std::to_string(i++);
        query.insert(query.begin(), 'a');
        benchmark::DoNotOptimize(catalog->search(query));
        benchmark::DoNotOptimize(catalog->gallery().suggestions("mon", ovra::AppLanguage::english));
    }
}

}  // namespace

BENCHMARK(BM_GalleryIndexesRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryQueryOnBuiltIndexes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StartToFirstPaint, bare, "OVRA_BENCH_BARE_PROGRAM", OVRA_BARE_WINDOW_PROGRAM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_StartToFirstPaint, ovra, "OVRA_BENCH_PROGRAM", OVRA_PROGRAM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_StartToFirstPaintPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_FirstVisit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IdleResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleResidentMemoryAfterUse)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ResidentMemorySoonAfterUse)->Iterations(1)->Unit(benchmark::kSecond);
