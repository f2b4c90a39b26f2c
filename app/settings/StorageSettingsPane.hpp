#pragma once
// The third settings tab: exports the saved artworks as CSV into the
// download folder and shows the file, and manages the image cache.

#include <QPointer>
#include <QWidget>

#include <optional>
#include <stop_token>

#include "services/export/SavedArtworkCSVExporter.hpp"
#include "settings/model/LikesExportRequests.hpp"

class QCheckBox;
class QPushButton;

namespace ovra {

class LanguageState;
class LibraryState;
class PreferencesState;
class StatusMessages;
class SettingsDescription;
class SettingsRow;

class StorageSettingsPane : public QWidget {
    Q_OBJECT
public:
    explicit StorageSettingsPane(const LanguageState& shownLanguage, PreferencesState& preferences,
                                 LibraryState& library, StatusMessages& messages, SavedArtworkCSVExporting* exporter,
                                 QWidget* parent = nullptr);
    ~StorageSettingsPane() override;

    const LikesExportRequests& exportRequests() const { return requests_; }
    bool showsCacheCleared() const { return showsCacheCleared_; }
    // The path shown when the file could be written but not shown.
    const QString& unrevealedPath() const { return unrevealedPath_; }

    void exportClicked();
    void clearClicked();

signals:
    // An export run ended (its outcome shown or dropped).
    void exportSettled();
    void cacheClearSettled();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();
    void refresh();
    void startPendingRun();

    const LanguageState& shownLanguage_;
    PreferencesState& preferences_;
    LibraryState& library_;
    StatusMessages& messages_;
    SavedArtworkCSVExporting* exporter_;
    LikesExportRequests requests_;
    std::optional<SavedArtworkCSVExport> snapshot_;
    std::optional<std::stop_source> running_;
    bool showsCacheCleared_ = false;
    QString unrevealedPath_;

    SettingsRow* exportRow_;
    QPushButton* export_;
    SettingsDescription* exportDescription_;
    SettingsRow* cacheRow_;
    QCheckBox* autoClear_;
    QPushButton* clear_;
    SettingsDescription* cleared_;
};

}  // namespace ovra
