#pragma once
// The detail's metadata line: the date and medium, then the movement link,
// flowing as one wrapped paragraph. The text wraps over the whole width and
// the link follows its last word on the same line (on the next line when
// the rest of that line is too short for it), sitting on the text's
// baseline. The text stays selectable and the link a control of its own.

#include <QWidget>

class QLabel;

namespace ovra {

class UnderlineLink;

class DetailMetadataLine : public QWidget {
    Q_OBJECT

public:
    // Takes `text` (may be null when there is no date or medium) and `link`
    // as its children.
    DetailMetadataLine(QLabel* text, UnderlineLink* link, QWidget* parent = nullptr);

    QLabel* text() const { return text_; }
    UnderlineLink* link() const { return link_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Placement {
        QRect text;
        QRect link;
        int height = 0;
    };
    Placement place(int width) const;

    QLabel* text_ = nullptr;
    UnderlineLink* link_ = nullptr;
};

}  // namespace ovra
