#pragma once
// The update tab, present only while updates are available: the running
// version, a manual check, the two automatic-update switches and one note.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ovra {

class LanguageState;
class SettingsDescription;
class SettingsRow;
class UpdateModel;

class UpdateSettingsPane : public QWidget {
    Q_OBJECT
public:
    UpdateSettingsPane(const LanguageState& shownLanguage, UpdateModel& model, QWidget* parent = nullptr);

private:
    void refresh();

    const LanguageState& shownLanguage_;
    UpdateModel& model_;
    SettingsRow* versionRow_;
    QLabel* version_;
    QPushButton* check_;
    SettingsRow* updatesRow_;
    QCheckBox* autoCheck_;
    QCheckBox* autoDownload_;
    SettingsDescription* notice_;
};

}  // namespace ovra
