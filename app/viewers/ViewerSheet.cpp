/*
 * Builds the small widgets the viewers share and the sheet that frames their content. A
 * ViewerSheet starts empty: setUp has to run before its header, scroll area or column exist, and
 * the caller then fills the layout it returns. The sheet paints the canvas colour itself, and it
 * shows through the scroll area and page because neither fills its background.
 */
#include "viewers/ViewerSheet.hpp"

#include <QPainter>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "content/SourceLink.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

QLabel* ViewerWidgets::label(const QString& text, const QFont& font, const QColor& color, QWidget* parent, bool wraps,
                             bool selectable) {
    auto* l = new PlainLabel(text, font, color, wraps, parent);
    // A label whose text can be selected paints it in the Text role.
    QPalette pal = l->palette();
    pal.setColor(QPalette::Text, color);
    l->setPalette(pal);
    if (selectable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

HoverButton* ViewerWidgets::darkSymbolButton(const QString& symbol, const QString& help, const QString& identifier,
                                             QWidget* parent, double fillOpacity) {
    auto* b = new HoverButton(parent);
    b->setObjectName(identifier);
    b->setShape(ControlHighlightShape::circle());
    b->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(44, 44);
    b->setToolTip(help);
    b->setAccessibleName(help);
    // The symbol and opacity are captured by value because the painter runs long after this
    // function returns. The enabled state is read at each paint, so a change needs no new painter.
    b->setContentPainter([symbol, fillOpacity](QPainter& p, const QRectF& r, const HoverButton& button) {
        p.setRenderHint(QPainter::Antialiasing);
        const bool enabled = button.isEnabled();
        p.setPen(Qt::NoPen);
        // Alpha is the opacity times 255, cut to a whole number: 0.12 gives 30 while enabled, and
        // half of it, 0.06, gives 15 while disabled.
        p.setBrush(QColor(255, 255, 255, int((enabled ? fillOpacity : fillOpacity / 2) * 255)));
        p.drawEllipse(r);
        const QColor ink(255, 255, 255, int((enabled ? 1.0 : 0.36) * 255));
        const QPixmap pm = IconRegistry::pixmap(symbol, 16, ink, p.device()->devicePixelRatioF());
        // The pixmap's whole pixel rectangle is mapped onto 16 x 16 points about the centre, so
        // the symbol keeps its size at every device pixel ratio.
        p.drawPixmap(QRectF(r.center() - QPointF(8, 8), QSizeF(16, 16)), pm, QRectF(pm.rect()));
    });
    return b;
}

HoverButton* ViewerWidgets::sourceLink(const SourceLink& source, const QString& identifier, QWidget* parent) {
    const UiTheme& theme = UiTheme::instance();
    auto* link = new HoverButton(parent);
    link->setObjectName(identifier);
    link->setShape(ControlHighlightShape::roundedRectangle(6));
    link->setTreatment(ControlHighlightTreatment::wash);
    link->setCursor(Qt::PointingHandCursor);
    // The child labels show the content, so the button's own painter draws nothing.
    link->setContentPainter([](QPainter&, const QRectF&, const HoverButton&) {});
    const QString publisherText = QString::fromStdString(source.publisher);
    const QString titleText = QString::fromStdString(source.title);
    link->setAccessibleName(publisherText);
    link->setAccessibleDescription(titleText);
    auto* sl = new QVBoxLayout(link);
    sl->setContentsMargins(0, 2, 0, 2);
    sl->setSpacing(4);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    QFont bold = UiTheme::font(10);
    bold.setWeight(QFont::DemiBold);
    auto* publisher = label(publisherText, bold, theme.primary(), link);
    // Presses pass through the labels and the arrow to the button, which makes the whole row
    // clickable.
    publisher->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(publisher, 1);
    auto* arrow = new QLabel(link);
    arrow->setPixmap(IconRegistry::pixmap(QStringLiteral("arrow.up.right"), 10, theme.secondary(),
                                          parent ? parent->devicePixelRatioF() : 1.0));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(arrow, 0, Qt::AlignTop);
    sl->addLayout(top);
    auto* t = label(titleText, UiTheme::font(10), theme.secondary(), link);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    sl->addWidget(t);
    link->setMinimumHeight(32);
    // Held as a string of its own, so the click handler does not depend on the caller's source
    // still existing.
    const QString url = QString::fromStdString(source.url.text());
    link->setToolTip(url);
    // Only web pages are opened.
    QObject::connect(link, &QAbstractButton::clicked, link, [url] { ExternalLink::open(url); });
    return link;
}

}  // namespace ovra

#include <QFrame>
#include <QHBoxLayout>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/OverlayScrollArea.hpp"
#include "ui/Hairline.hpp"
#include "ui/SheetHeader.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

ViewerSheet::ViewerSheet(const QString& identifier, QSize minimum, QSize ideal, QWidget* parent)
    : QWidget(parent), ideal_(ideal) {
    setObjectName(identifier);
    setMinimumSize(minimum);
}

QVBoxLayout* ViewerSheet::setUp(const QString& title, const QString& closeLabel, const QString& closeIdentifier,
                                std::function<void()> onClose, int columnWidth, QMargins padding, int spacing) {
    // Set up again (another language): what was there goes first, at once,
    // so no text of the old content stays behind.
    if (QLayout* old = layout()) {
        // Deleting the direct children takes everything nested in them too, the column included,
        // so pointers kept from an earlier setUp are dead after this. Because it happens at once,
        // setUp must not be called from a signal handler of one of those children. The old layout
        // goes as well, since a widget accepts a new layout only when it has none.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
        delete old;
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    header_ = new SheetHeader(title, closeLabel, closeIdentifier, std::move(onClose), this);
    outer->addWidget(header_);
    outer->addWidget(Hairline::make(this));
    auto* scroll = new OverlayScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll_ = scroll;
    outer->addWidget(scroll, 1);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column_ = new QWidget(page);
    column_->setObjectName(objectName() + QStringLiteral(".column"));
    // The limit includes the padding: a columnWidth of 600 with 20 on either side allows 640.
    column_->setMaximumWidth(columnWidth + padding.left() + padding.right());
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(padding);
    layout->setSpacing(spacing);
    // Stretch 1 against 0 gives the column the width up to its maximum; what is left beyond that
    // goes to the spacer.
    row->addWidget(column_, 1, Qt::AlignTop);
    row->addStretch(0);
    scroll->setWidget(page);
    // setWidget turns autoFillBackground on, so it has to be switched off again here, or the page
    // would cover the canvas.
    page->setAutoFillBackground(false);
    return layout;
}

void ViewerSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, UiTheme::instance().canvas());
}

}  // namespace ovra
