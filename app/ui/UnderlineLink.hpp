#pragma once
// A text link: an optional lead followed by the title; the title alone is
// underlined under the pointer, and the pointer shows a hand.

#include <QAbstractButton>

namespace ovra {

class UnderlineLink : public QAbstractButton {
    Q_OBJECT

public:
    UnderlineLink(const QString& title, const QString& lead = {}, QWidget* parent = nullptr);
    bool isHovered() const { return hovered_; }
    QString title() const { return title_; }
    void setTitle(const QString& title);
    // The title in the palette's link colour, as a web link reads; otherwise
    // in the text colour.
    void setLinkColored(bool colored);
    bool isLinkColored() const { return linkColored_; }
    QSize sizeHint() const override;
    // The rectangle of the title part, the only part that gets the underline.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString title_;
    QString lead_;
    bool hovered_ = false;
    bool linkColored_ = false;
};

}  // namespace ovra
