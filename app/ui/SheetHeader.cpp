#include "ui/SheetHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

SheetHeader::SheetHeader(const QString& title, const QString& closeLabel, const QString& closeIdentifier,
                         std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), close_(new HoverButton(this)) {
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20 - 7, 0);
    row->setSpacing(16);
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(UiTheme::font(TextStyle::headline));
    row->addWidget(title_, 1);
    close_->setObjectName(closeIdentifier);
    close_->setShape(ControlHighlightShape::circle());
    close_->setFixedContentSize(QSize(44, 44));
    close_->setToolTip(closeLabel.toHtmlEscaped());
    close_->setAccessibleName(closeLabel);
    close_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& b) {
        const UiTheme& theme = UiTheme::instance();
        const QRectF circle(r.center() - QPointF(15, 15), QSizeF(30, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary(ThemeColors::quaternaryOpacity));
        p.drawEllipse(circle);
        const int size = IconRegistry::sizeForFont(11);
        const QPixmap pm = IconRegistry::pixmap(QStringLiteral("xmark"), size, theme.primary(), b.devicePixelRatioF());
        p.drawPixmap(QRectF(r.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size)), pm, QRectF(pm.rect()));
    });
    connect(close_, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    row->addWidget(close_, 0, Qt::AlignVCenter);
}

}  // namespace ovra
