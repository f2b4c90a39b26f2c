#pragma once
// The settings window over the faked application state, with the two
// services the panes call: a launch-at-login service and a CSV exporter
// that the test can hold back.

#include <QDir>
#include <QPromise>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <semaphore>
#include <vector>

#include "ui/TrayHostProbe.hpp"
#include "services/export/FileRevealer.hpp"
#include "services/export/SavedArtworkCSVExporter.hpp"
#include "services/login/LaunchAtLoginService.hpp"
#include "settings/SettingsView.hpp"
#include "support/AppStateFakes.hpp"
#include "updatekit/UpdateModel.hpp"

namespace ovra::fixtures {

// Every change waits until the test answers it; the first state read waits
// for `releaseRead`.
class GatedLaunchService final : public LaunchAtLoginServicing {
public:
    ~GatedLaunchService() override { releaseRead(); }
    QFuture<LaunchAtLoginUpdateResult> setEnabled(bool enabled) override {
        asked.push_back(enabled);
        auto promise = std::make_shared<QPromise<LaunchAtLoginUpdateResult>>();
        promise->start();
        pending.push_back(promise);
        return promise->future();
    }
    bool currentEnabledState() override {
        gate.acquire();
        gate.release();
        return systemState.load();
    }
    void releaseRead() {
        if (!released.exchange(true)) gate.release();
    }
    void answer(std::size_t index, bool enabled, std::optional<QString> error = std::nullopt) {
        pending.at(index)->addResult(LaunchAtLoginUpdateResult{enabled, std::move(error)});
        pending.at(index)->finish();
    }

    std::atomic<bool> systemState{false};
    std::vector<bool> asked;
    std::vector<std::shared_ptr<QPromise<LaunchAtLoginUpdateResult>>> pending;

private:
    std::binary_semaphore gate{0};
    std::atomic<bool> released{false};
};

// The real exporter, counting its runs; a run may be held at the folder lookup.
class CountingExporter final : public SavedArtworkCSVExporting {
public:
    explicit CountingExporter(QString folder)
        : folder_(std::move(folder)), real_([this] {
              if (hold) {
                  heldRuns.release();
                  resume.acquire();
              }
              if (failWith) throw *failWith;
              return folder_;
          }) {}
    QFuture<QString> exportFile(SavedArtworkCSVExport value, std::stop_token stop) override {
        ++runs;
        return real_.exportFile(std::move(value), stop);
    }
    std::atomic<int> runs{0};
    bool hold = false;
    std::counting_semaphore<8> heldRuns{0};
    std::counting_semaphore<8> resume{0};
    std::optional<std::runtime_error> failWith;

private:
    QString folder_;
    SavedArtworkCSVExporter real_;
};

// Stands in for the desktop's folder opener until the test ends, also when
// an assertion stops it early.
class ScopedFolderOpener {
public:
    explicit ScopedFolderOpener(FileRevealer::FolderOpener opener) {
        FileRevealer::setFolderOpenerForTesting(std::move(opener));
    }
    ~ScopedFolderOpener() { FileRevealer::setFolderOpenerForTesting({}); }
    ScopedFolderOpener(const ScopedFolderOpener&) = delete;
    ScopedFolderOpener& operator=(const ScopedFolderOpener&) = delete;
};

struct SettingsWorld {
    fakes::World world;
    QTemporaryDir downloads;
    std::shared_ptr<GatedLaunchService> launch = std::make_shared<GatedLaunchService>();
    std::shared_ptr<CountingExporter> exporter =
        std::make_shared<CountingExporter>(downloads.path() + QStringLiteral("/Downloads"));
    std::shared_ptr<LaunchAtLoginServicing> launchService;  // replaces the gated one when set
    std::unique_ptr<UpdateModel> updates = UpdateModel::unavailable(AppVersion{"2.0.1", "42"});
    TrayHostProbe tray{false, false};
    std::unique_ptr<AppState> state;

    // A read still held would keep its worker (and the service) forever.
    ~SettingsWorld() { launch->releaseRead(); }

    AppState& make() {
        AppStateServices services = world.services();
        services.launchAtLogin = launchService ? launchService : launch;
        services.savedArtworkCSVExporter = exporter;
        state = std::make_unique<AppState>(world.environment(), std::move(services));
        return *state;
    }
};

}  // namespace ovra::fixtures
