#pragma once
// A link row to a source page: the title (and, when given, a second line
// under it) with an outward arrow, a wash under the pointer, and the address
// as its tooltip. Clicking hands the address to ExternalLink, which opens
// web pages only.

#include <QWidget>

class QLabel;

namespace ovra {

class DetailSourceLink : public QWidget {
    Q_OBJECT

public:
    // Without a byline the title is one line, cut with an ellipsis.
    DetailSourceLink(const QString& title, const QString& byline, const QString& address, QWidget* parent = nullptr);

    QString address() const { return address_; }
    // Opens the address (what a click does).
    void activate();

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString title_;
    QString address_;
    QLabel* titleLabel_ = nullptr;
    bool singleLine_ = false;
    bool hovered_ = false;
};

}  // namespace ovra
