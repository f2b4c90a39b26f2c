#pragma once
// The app mark as a painter path, the tray icon drawn from it, and the wordmark.

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace ovra {

namespace BrandMark {
QPainterPath path(const QRectF& rect);
// The mark at `logicalSize`, filled with `color` (non-zero winding).
QPixmap pixmap(int logicalSize, const QColor& color, qreal devicePixelRatio);
// The tray icon: the mark at 22 px (and 44 px for 2×) in one colour.
QIcon trayIcon(const QColor& color);
// The application icon: the application id's icon from the icon theme where Ovra is installed,
// else the same picture built into the program.
QIcon applicationIcon();
// The tray icon: the id's "-symbolic" icon from the icon theme where Ovra is
// installed, which the tray host draws in its panel's own colours; else the
// application icon.
QIcon symbolicTrayIcon();
constexpr auto accessibleName = "Ovra";
}  // namespace BrandMark

// The product name as a vector image in the current text colour, `height`
// tall and 1869:723 wide. A missing or unreadable file shows nothing.
class WordmarkView : public QWidget {
    Q_OBJECT

public:
    explicit WordmarkView(double height, QWidget* parent = nullptr,
                          const QString& path = QStringLiteral(":/brand/ovra-wordmark.svg"));
    bool hasImage() const { return hasImage_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double height_;
    QString path_;
    bool hasImage_ = false;
};

}  // namespace ovra
