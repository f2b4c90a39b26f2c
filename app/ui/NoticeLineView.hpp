#pragma once
// A calm one-line notice across a window (a symbol and a sentence in the
// secondary colour), for a state rather than an error: takes no space when
// there is nothing to say.

#include <QWidget>

namespace ovra {

class NoticeLineView : public QWidget {
    Q_OBJECT

public:
    explicit NoticeLineView(QWidget* parent = nullptr);

    // An empty text hides the line.
    void setNotice(const QString& symbol, const QString& text);
    QString text() const { return text_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QString text_;
};

}  // namespace ovra
