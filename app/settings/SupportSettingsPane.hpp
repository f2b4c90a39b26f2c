#pragma once
// The support tab: feedback through the support page, and ways to pass Ovra
// on: copy the site's address (this desktop has no share sheet) or open a
// prepared post. Controls whose address the build leaves empty are hidden.

#include <QWidget>

#include <functional>

class QPushButton;

namespace ovra {

class AppStateEnvironment;
class LanguageState;
class SettingsDescription;
class SettingsRow;

class SupportSettingsPane : public QWidget {
    Q_OBJECT
public:
    explicit SupportSettingsPane(const LanguageState& shownLanguage, const AppStateEnvironment& environment,
                                 QWidget* parent = nullptr);

private:
    void retranslate();
    void copyLink();

    const LanguageState& shownLanguage_;
    const AppStateEnvironment& environment_;
    SettingsRow* feedbackRow_;
    QPushButton* feedback_;
    SettingsDescription* feedbackDescription_;
    QWidget* feedbackDivider_;
    SettingsRow* shareRow_;
    QPushButton* copyLink_;
    QPushButton* post_;
    SettingsDescription* shareDescription_;
    bool showsLinkCopied_ = false;
    // The address no browser took, said in its row until the next try.
    QString unopenedFeedback_;
    QString unopenedPost_;
    std::function<void()> cancelCopied_;
};

}  // namespace ovra
