#include "updatekit/UpdateModel.hpp"

namespace ovra {

std::optional<UpdateSettingsNotice> UpdateSnapshot::settingsNotice() const {
    if (!isAvailable) return std::nullopt;
    if (!installLocation.issues.empty()) return UpdateSettingsNotice::moveToApplications;
    if (automaticallyChecksForUpdates && automaticallyDownloadsUpdates)
        return UpdateSettingsNotice::installsWhenOvraQuits;
    return std::nullopt;
}

UpdateSnapshot UpdateSnapshot::withCanCheckForUpdates(bool value) const {
    UpdateSnapshot copy = *this;
    copy.canCheckForUpdates = value;
    return copy;
}
UpdateSnapshot UpdateSnapshot::withAutomaticallyChecksForUpdates(bool value) const {
    UpdateSnapshot copy = *this;
    copy.automaticallyChecksForUpdates = value;
    return copy;
}
UpdateSnapshot UpdateSnapshot::withAutomaticallyDownloadsUpdates(bool value) const {
    UpdateSnapshot copy = *this;
    copy.automaticallyDownloadsUpdates = value;
    return copy;
}

UpdateSnapshot UpdateSnapshot::unavailable(AppVersion version) {
    UpdateSnapshot snapshot;
    snapshot.version = std::move(version);
    return snapshot;
}

UpdateActions UpdateActions::unavailable() {
    return UpdateActions{[] {}, [](bool) {}, [](bool) {}};
}

UpdateModel::UpdateModel(UpdateSnapshot snapshot, UpdateActions actions, QObject* parent)
    : QObject(parent), snapshot_(std::move(snapshot)), actions_(std::move(actions)) {}

std::unique_ptr<UpdateModel> UpdateModel::unavailable(AppVersion version) {
    return std::make_unique<UpdateModel>(UpdateSnapshot::unavailable(std::move(version)), UpdateActions::unavailable());
}

void UpdateModel::checkForUpdates() {
    if (snapshot_.isAvailable && snapshot_.canCheckForUpdates) actions_.checkForUpdates();
}

void UpdateModel::setAutomaticallyChecksForUpdates(bool value) {
    if (!snapshot_.isAvailable || !snapshot_.installLocation.issues.empty()) return;
    actions_.setAutomaticallyChecksForUpdates(value);
    replaceSnapshot(snapshot_.withAutomaticallyChecksForUpdates(value));
}

void UpdateModel::setAutomaticallyDownloadsUpdates(bool value) {
    if (!snapshot_.isAvailable || !snapshot_.installLocation.issues.empty()) return;
    actions_.setAutomaticallyDownloadsUpdates(value);
    replaceSnapshot(snapshot_.withAutomaticallyDownloadsUpdates(value));
}

void UpdateModel::replaceSnapshot(const UpdateSnapshot& snapshot) {
    if (snapshot == snapshot_) return;
    snapshot_ = snapshot;
    emit snapshotChanged();
}

FeedUpdateRuntime::FeedUpdateRuntime(SoftwareUpdater& updater, AppVersion version,
                                     InstallLocationAssessment installLocation,
                                     const std::set<UpdateChannel>& allowedChannels) {
    std::set<std::string> channels;
    for (const UpdateChannel channel : allowedChannels) channels.emplace(channelText(channel));
    updater.setAllowedChannels(std::move(channels));
    const bool locationIsFine = installLocation.issues.empty();
    if (locationIsFine) updater.start();

    UpdateSnapshot snapshot;
    snapshot.isAvailable = true;
    snapshot.canCheckForUpdates = locationIsFine && updater.canCheckForUpdates();
    snapshot.automaticallyChecksForUpdates = updater.automaticallyChecksForUpdates();
    snapshot.automaticallyDownloadsUpdates = updater.automaticallyDownloadsUpdates();
    snapshot.version = std::move(version);
    snapshot.installLocation = std::move(installLocation);

    SoftwareUpdater* target = &updater;
    UpdateActions actions{[target] { target->checkForUpdates(); },
                          [target](bool value) { target->setAutomaticallyChecksForUpdates(value); },
                          [target](bool value) { target->setAutomaticallyDownloadsUpdates(value); }};
    model_ = std::make_unique<UpdateModel>(snapshot, std::move(actions));

    if (locationIsFine) {
        QPointer<UpdateModel> model = model_.get();
        // Queued to the model's thread whichever thread the updater uses.
        observation_ = QObject::connect(
            &updater, &SoftwareUpdater::flagsChanged, model_.get(),
            [model, target] {
                if (!model) return;
                UpdateSnapshot next = model->snapshot();
                next.canCheckForUpdates = target->canCheckForUpdates();
                next.automaticallyChecksForUpdates = target->automaticallyChecksForUpdates();
                next.automaticallyDownloadsUpdates = target->automaticallyDownloadsUpdates();
                model->replaceSnapshot(next);
            },
            Qt::QueuedConnection);
    }
}

FeedUpdateRuntime::~FeedUpdateRuntime() { QObject::disconnect(observation_); }

}  // namespace ovra
