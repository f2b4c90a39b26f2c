#include "ui/NoticeLineView.hpp"

#include <QPainter>

#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {
constexpr int noticeIconGap = 6;
constexpr int verticalPadding = 5;
}  // namespace

NoticeLineView::NoticeLineView(QWidget* parent) : QWidget(parent) {
    setFont(UiTheme::font(TextStyle::callout));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
}

void NoticeLineView::setNotice(const QString& symbol, const QString& text) {
    symbol_ = symbol;
    text_ = text;
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    updateGeometry();
    update();
}

QSize NoticeLineView::sizeHint() const { return QSize(400, QFontMetrics(font()).lineSpacing() + 2 * verticalPadding); }

void NoticeLineView::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    const UiTheme& theme = UiTheme::instance();
    const QColor ink = theme.secondary();
    const QFontMetrics fm(font());
    const int iconSize = IconRegistry::sizeForFont(font().pixelSize());
    const int available = std::max(0, width() - 32 - iconSize - noticeIconGap);
    const QString shown = fm.elidedText(text_, Qt::ElideRight, available);
    const int total = iconSize + noticeIconGap + fm.horizontalAdvance(shown);
    const int left = std::max(16, (width() - total) / 2);
    const int top = (height() - fm.lineSpacing()) / 2;
    if (!symbol_.isEmpty()) {
        const QPixmap icon = IconRegistry::pixmap(symbol_, iconSize, ink, devicePixelRatioF());
        p.drawPixmap(QRect(left, top + (fm.lineSpacing() - iconSize) / 2, iconSize, iconSize), icon);
    }
    p.setPen(ink);
    p.drawText(left + iconSize + noticeIconGap, top + fm.ascent(), shown);
}

}  // namespace ovra
