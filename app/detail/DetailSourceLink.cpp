/*
 * Shows a source as a clickable, focusable entry in one of two forms, fixed at construction by
 * whether the byline is empty: one accent-coloured line that is elided to fit, or a wrapped title
 * with byline and arrow. Mouse and keyboard both lead to activate(), which announces the
 * activation and opens the address. Hover underlines the first form and tints the background of
 * the second.
 */
#include "detail/DetailSourceLink.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/ExternalLink.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

DetailSourceLink::DetailSourceLink(const QString& title, const QString& byline, const QString& address, QWidget* parent)
    : QWidget(parent), title_(title), address_(address), singleLine_(byline.isEmpty()) {
    const UiTheme& theme = UiTheme::instance();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(address);
    setAccessibleName(title);
    setAccessibleDescription(address);

    auto* row = new QHBoxLayout(this);
    // The single line sits flush with the sides; the other form keeps 8 points inside its hover
    // background.
    row->setContentsMargins(singleLine_ ? 0 : 8, 4, singleLine_ ? 0 : 8, 4);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    titleLabel_ = new QLabel(title, this);
    // Plain text shows any markup in the title literally.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(singleLine_ ? UiTheme::font(TextStyle::caption) : UiTheme::font(TextStyle::body));
    titleLabel_->setWordWrap(!singleLine_);
    // Ignoring the width hint lets the label become narrower than its text, which is when elide()
    // has something to cut.
    if (singleLine_) titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette ink = titleLabel_->palette();
    ink.setColor(QPalette::WindowText, singleLine_ ? theme.accent() : theme.primary());
    titleLabel_->setPalette(ink);
    texts->addWidget(titleLabel_);
    if (!singleLine_) {
        auto* second = new QLabel(byline, this);
        second->setTextFormat(Qt::PlainText);
        second->setWordWrap(true);
        second->setFont(UiTheme::font(TextStyle::caption));
        QPalette pal = second->palette();
        pal.setColor(QPalette::WindowText, theme.secondary());
        second->setPalette(pal);
        texts->addWidget(second);
    }
    // The stretch gives spare width to the texts, while the arrow keeps its own size.
    row->addLayout(texts, 1);
    if (!singleLine_) {
        auto* arrow = new QLabel(this);
        arrow->setPixmap(
            IconRegistry::pixmap(QStringLiteral("arrow.up.right"), 12, theme.secondary(), devicePixelRatioF()));
        row->addWidget(arrow, 0, Qt::AlignTop);
    }
}

void DetailSourceLink::activate() {
    // Directly connected slots run before the address is opened, and address_ is read after them,
    // so they must not delete this widget.
    emit activated();
    ExternalLink::open(address_);
}

void DetailSourceLink::elide() {
    if (!singleLine_) return;
    // Starts from the full title_, not the label's current text, so that characters cut at a
    // narrow width return when the widget grows.
    titleLabel_->setText(
        titleLabel_->fontMetrics().elidedText(title_, Qt::ElideRight, std::max(0, titleLabel_->width())));
}

// The layout has already given the label its new width when this handler runs.
void DetailSourceLink::resizeEvent(QResizeEvent*) { elide(); }

void DetailSourceLink::paintEvent(QPaintEvent*) {
    // The single-line form shows hover through its underline instead.
    if (!hovered_ || singleLine_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, UiTheme::instance().primary(0.06));
}

void DetailSourceLink::enterEvent(QEnterEvent*) {
    hovered_ = true;
    if (singleLine_) {
        // Changes a copy of the label's own font, so size and family stay as the constructor set
        // them.
        QFont f = titleLabel_->font();
        f.setUnderline(true);
        titleLabel_->setFont(f);
    }
    update();
}

void DetailSourceLink::leaveEvent(QEvent*) {
    hovered_ = false;
    if (singleLine_) {
        QFont f = titleLabel_->font();
        f.setUnderline(false);
        titleLabel_->setFont(f);
    }
    update();
}

void DetailSourceLink::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the widget does nothing, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
}

void DetailSourceLink::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main key and Key_Enter the keypad's. Other keys go to the base class,
    // which leaves them for the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ovra
