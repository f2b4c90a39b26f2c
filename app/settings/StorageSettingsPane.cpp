#include "settings/StorageSettingsPane.hpp"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "fastimagepipeline/CancellationError.hpp"
#include "localization/L10n.hpp"
#include "services/export/FileRevealer.hpp"
#include "settings/SettingsLayout.hpp"
#include "state/LanguageState.hpp"
#include "state/LibraryState.hpp"
#include "state/PreferencesState.hpp"
#include "state/StatusMessages.hpp"
#include "state/FutureCompletion.hpp"

namespace ovra {

StorageSettingsPane::StorageSettingsPane(const LanguageState& shownLanguage, PreferencesState& preferences,
                                         LibraryState& library, StatusMessages& messages,
                                         SavedArtworkCSVExporting* exporter, QWidget* parent)
    : QWidget(parent),
      shownLanguage_(shownLanguage),
      preferences_(preferences),
      library_(library),
      messages_(messages),
      exporter_(exporter) {
    setObjectName(QStringLiteral("settings.storage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pane = new SettingsPane(this);
    outer->addWidget(pane);
    using A = SettingsRow::Alignment;

    exportRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    export_ = new QPushButton(exportRow_);
    export_->setObjectName(QStringLiteral("settings.storage.export"));
    exportDescription_ = new SettingsDescription({}, exportRow_);
    exportDescription_->setObjectName(QStringLiteral("settings.storage.exportDescription"));
    exportDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exportRow_->addWidget(export_);
    exportRow_->addWidget(exportDescription_);
    pane->addWidget(exportRow_);
    pane->addDivider();

    cacheRow_ = new SettingsRow({}, A::firstTextBaseline, pane);
    autoClear_ = new QCheckBox(cacheRow_);
    autoClear_->setObjectName(QStringLiteral("settings.storage.automaticallyClearCache"));
    clear_ = new QPushButton(cacheRow_);
    clear_->setObjectName(QStringLiteral("settings.storage.clearCache"));
    cleared_ = new SettingsDescription({}, cacheRow_);
    cleared_->setObjectName(QStringLiteral("settings.storage.cacheCleared"));
    cacheRow_->addWidget(autoClear_);
    cacheRow_->addWidget(clear_);
    cacheRow_->addWidget(cleared_);
    pane->addWidget(cacheRow_);
    for (QPushButton* button : {export_, clear_}) button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(export_, &QPushButton::clicked, this, &StorageSettingsPane::exportClicked);
    connect(clear_, &QPushButton::clicked, this, &StorageSettingsPane::clearClicked);
    connect(autoClear_, &QCheckBox::toggled, this, [this](bool on) { preferences_.automaticallyClearCache.set(on); });
    connect(&shownLanguage_, &LanguageState::changed, this, [this] {
        retranslate();
        refresh();
    });
    connect(&preferences_.automaticallyClearCache, &PreferenceOptionBase::changed, this, &StorageSettingsPane::refresh);
    connect(&library_, &LibraryState::likedArtworksChanged, this, &StorageSettingsPane::refresh);
    connect(&library_, &LibraryState::isClearingCacheChanged, this, &StorageSettingsPane::refresh);
    retranslate();
    refresh();
}

StorageSettingsPane::~StorageSettingsPane() {
    if (running_) running_->request_stop();
}

void StorageSettingsPane::retranslate() {
    const L10n l(shownLanguage_.language());
    exportRow_->setTitle(l.text(UiText::storageSavedArtworks));
    export_->setText(l.text(UiText::storageExport));
    cacheRow_->setTitle(l.text(UiText::storageCachedImages));
    autoClear_->setText(l.text(UiText::storageAutoClear));
    cleared_->setText(l.text(UiText::storageCacheCleared));
}

void StorageSettingsPane::refresh() {
    const L10n l(shownLanguage_.language());
    export_->setEnabled(!library_.likedArtworks().empty() && !requests_.isExporting());
    if (requests_.showsExported()) {
        exportDescription_->setText(unrevealedPath_.isEmpty() ? l.text(UiText::storageExported)
                                                              : l.exportedToPath(unrevealedPath_));
    } else {
        exportDescription_->setText(l.text(UiText::storageExportDescription));
    }
    {
        const QSignalBlocker block(autoClear_);
        autoClear_->setChecked(preferences_.automaticallyClearCache.get());
    }
    const bool clearing = library_.isClearingCache();
    clear_->setText(l.text(clearing ? UiText::storageClearing : UiText::storageClear));
    clear_->setEnabled(!clearing);
    cleared_->setVisible(showsCacheCleared_);
}

void StorageSettingsPane::exportClicked() {
    messages_.setLastErrorMessage(std::nullopt);
    snapshot_ = library_.makeSavedArtworkCSVExport();
    unrevealedPath_.clear();
    requests_.click();
    // The newer request replaces the run in progress.
    if (running_) running_->request_stop();
    startPendingRun();
    refresh();
}

void StorageSettingsPane::startPendingRun() {
    if (!isVisible() || !snapshot_) return;
    SavedArtworkCSVExporting* exporter = exporter_;
    if (!exporter) return;
    const auto id = requests_.runToStart();
    if (!id) return;
    std::stop_source stop;
    running_ = stop;
    QFuture<QString> written = exporter->exportFile(*snapshot_, stop.get_token());
    whenFinished<QString>(written, this, [this, stop, id = *id](QFuture<QString> done, std::exception_ptr error) {
        using Outcome = LikesExportRequests::Outcome;
        Outcome outcome = Outcome::written;
        if (error) {
            outcome = Outcome::failed;
            try {
                std::rethrow_exception(error);
            } catch (const CancellationError&) {
                outcome = Outcome::cancelled;
            } catch (...) {}
        }
        const auto effects = requests_.finish(id, stop.stop_requested(), outcome);
        if (effects.reportError) messages_.setLastErrorMessage(L10n(shownLanguage_.language()).errorDescription(error));
        if (effects.reveal) {
            const QString path = done.result();
            FileRevealer::reveal(path, this, [this, path](bool shown) {
                if (!shown) unrevealedPath_ = path;
                refresh();
                emit exportSettled();
            });
        }
        refresh();
        if (!effects.reveal) emit exportSettled();
    });
}

void StorageSettingsPane::clearClicked() {
    showsCacheCleared_ = false;
    refresh();
    whenFinished<void>(library_.clearCache(), this, [this](QFuture<void>, std::exception_ptr) {
        showsCacheCleared_ = true;
        refresh();
        emit cacheClearSettled();
    });
}

void StorageSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startPendingRun();
}

void StorageSettingsPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the pane stops its export without any message.
    if (running_) running_->request_stop();
}

}  // namespace ovra
