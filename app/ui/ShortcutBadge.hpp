#pragma once
// A key-cap label such as "Ctrl+K", "↵" or "esc".

#include <QWidget>

namespace ovra {

class ShortcutBadge : public QWidget {
    Q_OBJECT

public:
    ShortcutBadge(const QString& text, bool emphasized, QWidget* parent = nullptr);
    QString text() const { return text_; }
    bool isEmphasized() const { return emphasized_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool emphasized_;
};

}  // namespace ovra
