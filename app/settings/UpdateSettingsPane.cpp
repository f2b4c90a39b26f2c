#include "settings/UpdateSettingsPane.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "localization/L10n.hpp"
#include "settings/SettingsLayout.hpp"
#include "state/LanguageState.hpp"
#include "updatekit/UpdateModel.hpp"

namespace ovra {

UpdateSettingsPane::UpdateSettingsPane(const LanguageState& shownLanguage, UpdateModel& model, QWidget* parent)
    : QWidget(parent), shownLanguage_(shownLanguage), model_(model) {
    setObjectName(QStringLiteral("settings.updates"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pane = new SettingsPane(this);
    outer->addWidget(pane);
    using A = SettingsRow::Alignment;

    versionRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    version_ = new QLabel(versionRow_);
    version_->setObjectName(QStringLiteral("settings.updates.version"));
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    check_ = new QPushButton(versionRow_);
    check_->setObjectName(QStringLiteral("settings.updates.checkNow"));
    check_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    versionRow_->addWidget(version_);
    versionRow_->addWidget(check_);
    pane->addWidget(versionRow_);
    pane->addDivider();

    updatesRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    autoCheck_ = new QCheckBox(updatesRow_);
    autoCheck_->setObjectName(QStringLiteral("settings.updates.automaticChecks"));
    autoDownload_ = new QCheckBox(updatesRow_);
    autoDownload_->setObjectName(QStringLiteral("settings.updates.automaticDownloads"));
    notice_ = new SettingsDescription({}, updatesRow_);
    notice_->setObjectName(QStringLiteral("settings.updates.notice"));
    updatesRow_->addWidget(autoCheck_);
    updatesRow_->addWidget(autoDownload_);
    updatesRow_->addWidget(notice_);
    pane->addWidget(updatesRow_);

    connect(check_, &QPushButton::clicked, this, [this] { model_.checkForUpdates(); });
    connect(autoCheck_, &QCheckBox::toggled, this, [this](bool on) { model_.setAutomaticallyChecksForUpdates(on); });
    connect(autoDownload_, &QCheckBox::toggled, this, [this](bool on) { model_.setAutomaticallyDownloadsUpdates(on); });
    connect(&model_, &UpdateModel::snapshotChanged, this, &UpdateSettingsPane::refresh);
    connect(&shownLanguage_, &LanguageState::changed, this, &UpdateSettingsPane::refresh);
    refresh();
}

void UpdateSettingsPane::refresh() {
    const L10n l(shownLanguage_.language());
    const UpdateSnapshot& s = model_.snapshot();
    versionRow_->setTitle(l.text(UiText::updatesVersion));
    version_->setText(QStringLiteral("Ovra ") + QString::fromStdString(s.version.shortVersion));
    check_->setText(l.text(UiText::updatesCheckNow));
    check_->setEnabled(s.canCheckForUpdates);
    updatesRow_->setTitle(l.text(UiText::tabUpdates));
    autoCheck_->setText(l.text(UiText::updatesAutoCheck));
    autoDownload_->setText(l.text(UiText::updatesAutoDownload));
    {
        const QSignalBlocker a(autoCheck_), b(autoDownload_);
        autoCheck_->setChecked(s.automaticallyChecksForUpdates);
        autoDownload_->setChecked(s.automaticallyDownloadsUpdates);
    }
    autoCheck_->setEnabled(s.installLocation.issues.empty());
    autoDownload_->setEnabled(s.canChangeAutomaticDownloads());
    if (const auto notice = s.settingsNotice()) {
        notice_->setText(l.updateSettingsNotice(*notice));
        notice_->show();
    } else {
        notice_->hide();
    }
}

}  // namespace ovra
