#pragma once
// The observable update state that the settings and the menu commands read,
// and the runtime that keeps it in step with a software updater.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "updatekit/InstallLocationPolicy.hpp"

namespace ovra {

enum class UpdateSettingsNotice { moveToApplications, installsWhenOvraQuits };

struct UpdateSnapshot {
    bool isAvailable = false;
    bool canCheckForUpdates = false;
    bool automaticallyChecksForUpdates = false;
    bool automaticallyDownloadsUpdates = false;
    AppVersion version;
    InstallLocationAssessment installLocation;

    bool canChangeAutomaticDownloads() const {
        return isAvailable && installLocation.issues.empty() && automaticallyChecksForUpdates;
    }
    std::optional<UpdateSettingsNotice> settingsNotice() const;

    UpdateSnapshot withCanCheckForUpdates(bool value) const;
    UpdateSnapshot withAutomaticallyChecksForUpdates(bool value) const;
    UpdateSnapshot withAutomaticallyDownloadsUpdates(bool value) const;
    static UpdateSnapshot unavailable(AppVersion version);

    friend bool operator==(const UpdateSnapshot&, const UpdateSnapshot&) = default;
};

struct UpdateActions {
    std::function<void()> checkForUpdates;
    std::function<void(bool)> setAutomaticallyChecksForUpdates;
    std::function<void(bool)> setAutomaticallyDownloadsUpdates;

    static UpdateActions unavailable();
};

// Lives on the GUI thread. Observers are told when the snapshot changes.
class UpdateModel : public QObject {
    Q_OBJECT
public:
    UpdateModel(UpdateSnapshot snapshot, UpdateActions actions, QObject* parent = nullptr);
    static std::unique_ptr<UpdateModel> unavailable(AppVersion version);

    const UpdateSnapshot& snapshot() const { return snapshot_; }

    // Only while available and allowed to check.
    void checkForUpdates();
    // Only while available at a location without issue; the snapshot takes
    // the value at once, before the updater echoes it.
    void setAutomaticallyChecksForUpdates(bool value);
    void setAutomaticallyDownloadsUpdates(bool value);
    void replaceSnapshot(const UpdateSnapshot& snapshot);

signals:
    void snapshotChanged();

private:
    UpdateSnapshot snapshot_;
    UpdateActions actions_;
};

// What the runtime needs of a software updater. Flag changes may be raised on
// any thread.
class SoftwareUpdater : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool value) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool value) = 0;
    virtual void checkForUpdates() = 0;
    // The channels the updater may offer beyond the default one.
    virtual void setAllowedChannels(std::set<std::string> channels) = 0;

signals:
    void flagsChanged();
};

// Starts the updater only at a location without issue and keeps the model's
// snapshot in step with it (on the model's thread).
class FeedUpdateRuntime {
public:
    FeedUpdateRuntime(SoftwareUpdater& updater, AppVersion version, InstallLocationAssessment installLocation,
                      const std::set<UpdateChannel>& allowedChannels);
    ~FeedUpdateRuntime();

    UpdateModel& model() { return *model_; }

private:
    std::unique_ptr<UpdateModel> model_;
    QMetaObject::Connection observation_;
};

}  // namespace ovra
