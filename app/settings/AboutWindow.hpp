#pragma once
// The About window: Ovra's mark, name and version, its licence, the sources
// of its data and the libraries it is built with, each with its licence, in
// the application state's language. One window, made on first use; Escape,
// Ctrl+W and its Close button close it.

#include <QWidget>

class QLabel;
class QPushButton;

namespace ovra {

class LanguageState;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(const LanguageState& shownLanguage, QWidget* parent = nullptr);

private:
    void relabel();
    void keyPressEvent(QKeyEvent* event) override;

    const LanguageState& shownLanguage_;
    QLabel* version_;
    QLabel* licence_;
    QLabel* dataTitle_;
    QLabel* data_;
    QLabel* librariesTitle_;
    QLabel* libraries_;
    QPushButton* close_;
};

}  // namespace ovra
