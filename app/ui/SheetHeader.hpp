#pragma once
// The header of an artwork sheet: a wrapping title and a round close button
// that Escape also triggers (through the window's key router).

#include <QWidget>

#include <functional>

class QLabel;

namespace ovra {

class HoverButton;

class SheetHeader : public QWidget {
    Q_OBJECT

public:
    SheetHeader(const QString& title, const QString& closeLabel, const QString& closeIdentifier,
                std::function<void()> onClose, QWidget* parent = nullptr);

    HoverButton* closeButton() const { return close_; }
    QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_;
    HoverButton* close_;
};

}  // namespace ovra
