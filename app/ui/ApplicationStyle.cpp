/*
 * Paints menus, buttons, fields, tabs, combo boxes, sliders, scroll bars and check marks in one
 * flat look on top of Qt's Fusion style, and leaves what it does not handle to that base. Colours
 * are derived from the option's palette at each paint, mostly by mixing an ink into a ground, so a
 * palette change needs no cached state to be renewed. Measuring and painting share the constants
 * below and have to agree: the columns added up for a menu row are the ones later drawn. A few
 * standard icons are replaced by icons that read their files on first use.
 */
#include "ui/ApplicationStyle.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>
#include <array>
#include <optional>

namespace ovra {

namespace {

// An icon made of PNG files that are read when it is first drawn or measured.
// Each file is read as PNG, with no format detection, so Qt does not load
// every image-format plugin to ask it.
class DeferredPngIconEngine : public QIconEngine {
public:
    // Only the paths are kept here; no file is opened until one of the methods below calls
    // loaded().
    explicit DeferredPngIconEngine(QStringList files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    // Answered from the list of paths, so asking does not load anything. An engine whose files all
    // fail to read still counts as not null.
    bool isNull() override { return files_.isEmpty(); }
    QString key() const override { return QStringLiteral("ovra.deferredpng"); }
    // The copy takes along the icon if it is already loaded, which is cheap because QIcon shares
    // its data; otherwise the copy loads for itself when first used.
    QIconEngine* clone() const override { return new DeferredPngIconEngine(*this); }

private:
    // Reads the files on the first call and hands out the same icon afterwards. The optional is
    // filled before the reading starts, so files that could not be read are left out and not tried
    // again. It creates pixmaps, so the first call must come after the QGuiApplication exists.
    QIcon& loaded() {
        if (!icon_) {
            icon_.emplace();
            for (const QString& file : files_) {
                QImageReader reader(file, "png");
                reader.setAutoDetectImageFormat(false);
                const QImage image = reader.read();
                if (!image.isNull()) icon_->addPixmap(QPixmap::fromImage(image));
            }
        }
        return *icon_;
    }

    QStringList files_;
    // Empty until the first use; once set, it may hold an icon without pixmaps if no file could be
    // read.
    std::optional<QIcon> icon_;
};

}  // namespace

// The proxy style takes ownership of the Fusion style and passes on to it whatever is not
// overridden here.
ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor ApplicationStyle::checkBoxBorder(const QPalette& palette) {
    // Fusion derives the box's edge from the window colour, which leaves it
    // nearly invisible on a dark window; this grey keeps 3:1 on either.
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(150, 150, 150) : QColor(118, 118, 118);
}

QColor ApplicationStyle::fieldEdge(const QPalette& palette) { return checkBoxBorder(palette); }

namespace {

// Mixes each channel in a straight line: alpha 0 gives the ground, 1 the ink, and black at 0.3 on
// white gives 0.7 in each channel. The result is opaque, so it looks right only over the ground it
// was mixed for, but does not depend on what was painted before. Alpha must stay within 0 and 1 to
// keep the channels in range.
QColor blended(const QColor& ink, double alpha, const QColor& ground) {
    return QColor::fromRgbF(float(ground.redF() + (ink.redF() - ground.redF()) * alpha),
                            float(ground.greenF() + (ink.greenF() - ground.greenF()) * alpha),
                            float(ground.blueF() + (ink.blueF() - ground.blueF()) * alpha));
}

}  // namespace

namespace {

// The same threshold as in checkBoxBorder(); if they differ, menus and box edges disagree about
// which windows are dark.
bool darkWindow(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

// Focus alone is not enough, since a click gives it too; the second flag is set when the window's
// focus was last moved by keyboard.
bool keyboardFocus(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

// The kit's focus ring: 2 px of accent just inside the control's edge.
void drawFocusRing(QPainter* painter, const QRectF& rect, double radius, const QPalette& palette) {
    painter->setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // The pen covers 1 px on either side of its path, so a path 1 px in puts the ring between 0
    // and 2 px from the edge and nothing is clipped. Pen and brush stay changed afterwards; the
    // callers restore the painter.
    painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
}

// A downward or rightward chevron centred in `box`.
void drawChevron(QPainter* painter, const QRectF& box, const QColor& color, bool down) {
    QPen pen(color, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Only the centre of the box counts, not its size: the chevron is 8 px by 4 px whatever the
    // box, with its tip 2 px past the centre.
    const QPointF c = box.center();
    const std::array<QPointF, 3> points =
        down ? std::array<QPointF, 3>{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}
             : std::array<QPointF, 3>{c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)};
    painter->drawPolyline(points.data(), 3);
}

void drawCheckMark(QPainter* painter, const QRectF& box, const QColor& color) {
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    // A 10 by 8 px area around the centre. For a box centred on (14, 13) it runs from (9, 9) to
    // (19, 17), and the mark goes (9, 13), (12.8, 17), (19, 9).
    const QRectF r(box.center() - QPointF(5, 4), QSizeF(10, 8));
    const QPointF points[] = {
        {r.left(), r.center().y()}, {r.left() + r.width() * 0.38, r.bottom()}, {r.right(), r.top()}};
    painter->drawPolyline(points, 3);
}

// These menu widths are added up in sizeFromContents() and taken off again in drawControl(). A
// column changed in just one of them makes labels run into their neighbours or leaves a gap.
constexpr int menuCheckColumn = 28;  // the check mark or icon, then the label
constexpr int menuTrailing = 12;
constexpr int menuShortcutGap = 24;
constexpr int menuSubmenuColumn = 16;
constexpr double controlRadius = 6;
// The knob's radius is 7; the ring's path lies 2 px further out and its pen reaches 1 px beyond
// that, which makes 10 px from the centre and 20 across.
constexpr int sliderHandle = 20;  // the knob's box: the knob and its focus ring
constexpr double sliderKnob = 14;
constexpr double sliderTrackThickness = 4;

// A text field drawn as one of the kit's shapes: a capsule when its owner
// asks for one ("ovra.capsule"), otherwise a rounded rectangle.
double fieldRadius(const QRectF& rect, const QWidget* widget) {
    // Half the shorter side rounds the ends fully: a field of 200 by 28 gets a radius of 14. The
    // property is read at each paint, and an option drawn without a widget gets the rounded
    // rectangle.
    if (widget && widget->property("ovra.capsule").toBool()) return std::min(rect.width(), rect.height()) / 2;
    return controlRadius;
}

}  // namespace

QColor ApplicationStyle::menuBackground(const QPalette& palette) {
    // The popovers' surface.
    return darkWindow(palette) ? QColor(50, 50, 50) : QColor(255, 255, 255);
}

QColor ApplicationStyle::menuEdge(const QPalette& palette) {
    // White ink on a dark menu and black on a light one: the edge comes out at a grey of about 112
    // on the dark surface and about 179 on the white one.
    return blended(darkWindow(palette) ? QColor(255, 255, 255) : QColor(0, 0, 0), 0.3, menuBackground(palette));
}

QColor ApplicationStyle::controlFill(const QPalette& palette, bool hovered, bool pressed) {
    const QColor button = palette.color(QPalette::Button);
    // Pressed is tested first, because a pressed control is usually under the pointer as well and
    // would otherwise show the weaker hover tint.
    if (pressed) return blended(palette.color(QPalette::ButtonText), 0.12, button);
    if (hovered) return blended(palette.color(QPalette::ButtonText), 0.05, button);
    return button;
}

QColor ApplicationStyle::controlEdge(const QPalette& palette) {
    // Mixed from the button's own two colours, not the window's, so the edge follows a control
    // that has its own button palette.
    return blended(palette.color(QPalette::ButtonText), 0.28, palette.color(QPalette::Button));
}

QColor ApplicationStyle::tabFill(const QPalette& palette, bool selected, bool hovered) {
    // Selected wins over hovered. Both tints are opaque mixes on the window colour, while a tab at
    // rest is transparent and lets what lies below show through.
    if (selected) return blended(palette.color(QPalette::WindowText), 0.1, palette.color(QPalette::Window));
    if (hovered) return blended(palette.color(QPalette::WindowText), 0.05, palette.color(QPalette::Window));
    return Qt::transparent;
}

int ApplicationStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    // Equal to the width of the edge drawPrimitive() draws round a menu.
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin: return 4;
    // One value for all three makes the handle's box square, so the round knob and its ring, which
    // drawSlider() centres in it, fit in both orientations.
    case PM_SliderThickness:
    case PM_SliderControlThickness:
    case PM_SliderLength: return sliderHandle;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// Measures sliders and menu rows; other contents keep the size the base gives them. A menu row is
// the sum of the columns drawControl() paints, so the two must be changed together.
QSize ApplicationStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                         const QWidget* widget) const {
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option); type == CT_Slider && slider) {
        // Room across the track for the knob and its focus ring.
        QSize size = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
        // Only the side across the track is raised, to at least 22 px; the length stays as the
        // base computed it.
        if (slider->orientation == Qt::Horizontal)
            size.setHeight(std::max(size.height(), sliderHandle + 2));
        else
            size.setWidth(std::max(size.width(), sliderHandle + 2));
        return size;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    // Nine is odd, so the 1 px line drawControl() puts at the centre has 4 px above and 4 px below
    // it.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return {std::max(contentsSize.width(), 10), 9};
    // A combo box's list passes the size of the view's whole row area, not
    // the label's: its rows are measured from their text alone.
    const QSize contents = qobject_cast<const QComboBox*>(widget) ? QSize() : contentsSize;
    const QFontMetrics metrics(item->font);
    // The shortcut follows the label after a tab, so "Copy\tCtrl+C" is measured as "Copy". Without
    // a tab indexOf() gives -1, and left() with a negative length returns the whole text.
    const QString label = item->text.left(item->text.indexOf(QLatin1Char('\t')));
    // The mnemonic flag keeps the ampersand of "&Copy" out of the width, as it is not drawn
    // either.
    const int labelWidth =
        std::max(contents.width(), metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, label).width());
    // A label of 60 px that has a shortcut comes to 28 + 60 + 12 + 24 = 124 px, before the menu
    // adds the shortcut's own width.
    int width = menuCheckColumn + labelWidth + menuTrailing;
    // A menu adds the widest shortcut's width itself; the gap before it is ours.
    if (item->text.contains(QLatin1Char('\t'))) width += menuShortcutGap;
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) width += menuSubmenuColumn;
    // 16 is the height of an icon, and 10 adds 5 px above and below: text 20 px high gives a row
    // of 30, and smaller text still gives 26.
    const int height = std::max({contents.height(), metrics.height(), 16}) + 10;
    return {width, std::max(height, 26)};
}

// A case that paints its element returns. One that finds another option type, or a variant it does
// not paint, breaks out of the switch and ends at the base's drawing on the last line.
void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    switch (element) {
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QPalette& palette = item->palette;
            const QColor background = menuBackground(palette);
            // The row is filled first because the separator and the shortcut use colours mixed for
            // exactly this background.
            painter->fillRect(item->rect, background);
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                const QRect line(item->rect.left() + 8, item->rect.center().y(), item->rect.width() - 16, 1);
                painter->fillRect(line, blended(palette.color(QPalette::Text), 0.14, background));
                painter->restore();
                return;
            }
            const bool enabled = item->state & State_Enabled;
            // A disabled row under the pointer gets no highlight, so it does not look as if it
            // could be chosen.
            const bool selected = enabled && (item->state & State_Selected);
            if (selected) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(palette.color(QPalette::Highlight));
                // A combo box's list has no margin of its own.
                const double inset = qobject_cast<const QComboBox*>(widget) ? 4 : 0;
                // One pixel is left free at the top and bottom, so highlights never touch the
                // neighbouring rows.
                painter->drawRoundedRect(QRectF(item->rect).adjusted(inset, 1, -inset, -1), 5, 5);
            }
            const QColor ink = selected  ? palette.color(QPalette::HighlightedText)
                               : enabled ? palette.color(QPalette::Text)
                                         : palette.color(QPalette::Disabled, QPalette::Text);
            const QRect r = item->rect;
            const QRectF leading(r.left(), r.top(), menuCheckColumn, r.height());
            // Mark and icon share the leading column, so a checked item shows its mark and not its
            // icon; an unchecked one shows the icon, if it has one.
            if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
                drawCheckMark(painter, leading, ink);
            } else if (!item->icon.isNull()) {
                const int size = 16;
                const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Selected : QIcon::Normal;
                // Centred in the 28 px column, the 16 px icon starts 6 px from the row's left edge
                // and ends 6 px before the label.
                item->icon.paint(
                    painter,
                    QRect(QPoint(int(leading.center().x()) - size / 2, r.center().y() - size / 2), QSize(size, size)),
                    Qt::AlignCenter, mode);
            }
            // The same split at the tab as in sizeFromContents(), so that what was measured is
            // what is drawn.
            const int tab = item->text.indexOf(QLatin1Char('\t'));
            const QString label = tab < 0 ? item->text : item->text.left(tab);
            const QString shortcut = tab < 0 ? QString() : item->text.mid(tab + 1);
            // The last pixel column that text may use, counted inclusively; this is why the widths
            // below add 1. It moves left as the arrow and the shortcut take their share, so the
            // label has to be drawn last.
            int right = r.right() - menuTrailing;
            if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
                // The arrow's box ends 4 px before the row's right edge, and the chevron is
                // centred in it.
                drawChevron(painter, QRectF(r.right() - menuSubmenuColumn - 4, r.top(), menuSubmenuColumn, r.height()),
                            ink, false);
                right -= menuSubmenuColumn;
            }
            int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
            // Hiding the mnemonic drops only the underline; the ampersand is still taken out of
            // the text.
            if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget)) flags |= Qt::TextHideMnemonic;
            painter->setFont(item->font);
            if (!shortcut.isEmpty()) {
                QColor quiet = ink;
                // The mix is made for the menu's background. On a selected row the highlight lies
                // below instead, so the shortcut keeps the full ink there.
                if (!selected) quiet = blended(ink, 0.62, background);
                painter->setPen(quiet);
                painter->drawText(QRect(r.left(), r.top(), right - r.left() + 1, r.height()),
                                  Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, shortcut);
                // The reserved width is that of the menu's widest shortcut and not this row's own,
                // so the labels of all rows end at the same column.
                right -= item->reservedShortcutWidth + menuShortcutGap;
            }
            painter->setPen(ink);
            painter->drawText(
                QRect(r.left() + menuCheckColumn, r.top(), right - r.left() - menuCheckColumn + 1, r.height()),
                flags | Qt::AlignLeft, label);
            painter->restore();
            return;
        }
        break;
    case CE_MenuBarEmptyArea: painter->fillRect(option->rect, option->palette.color(QPalette::Window)); return;
    case CE_MenuBarItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QPalette& palette = item->palette;
            painter->fillRect(item->rect, palette.color(QPalette::Window));
            const bool enabled = item->state & State_Enabled;
            if (enabled && (item->state & (State_Selected | State_Sunken))) {
                painter->setPen(Qt::NoPen);
                // Shares the selected tab's fill, so an open or highlighted menu title matches the
                // tabs.
                painter->setBrush(tabFill(palette, true, false));
                painter->drawRoundedRect(QRectF(item->rect).adjusted(1, 2, -1, -2), 5, 5);
            }
            int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
            if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget)) flags |= Qt::TextHideMnemonic;
            proxy()->drawItemText(painter, item->rect, flags, palette, enabled, item->text, QPalette::WindowText);
            painter->restore();
            return;
        }
        break;
    case CE_PushButton:
        // Bevel and label; the bevel draws the focus ring itself.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The bevel leads to PE_PanelButtonCommand in drawPrimitive(), where the ring is
            // painted. The base's own CE_PushButton would add a focus rectangle, and with it a
            // second ring. Going through proxy() lets a style wrapped around this one step in.
            proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
            QStyleOptionButton label = *button;
            label.rect = proxy()->subElementRect(SE_PushButtonContents, button, widget);
            proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
            return;
        }
        break;
    case CE_PushButtonLabel:
        // Flat buttons are left out here just as in drawPrimitive(): they get no accent fill, so
        // the text colour meant for it could be unreadable on them.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && (button->features & QStyleOptionButton::DefaultButton) &&
            !(button->features & QStyleOptionButton::Flat)) {
            // White on the accent.
            QStyleOptionButton label = *button;
            // The disabled group is not changed, so a disabled default button keeps the palette's
            // disabled text colour.
            for (const auto group : {QPalette::Active, QPalette::Inactive})
                label.palette.setColor(group, QPalette::ButtonText, button->palette.color(QPalette::HighlightedText));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_TabBarTabShape:
        // Only tabs along the top edge are painted here, since the accent line is placed for them;
        // other shapes go to the base.
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            tab && (tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(tab->rect).adjusted(2, 3, -2, -3);
            const bool selected = tab->state & State_Selected;
            const bool hovered = (tab->state & State_MouseOver) && (tab->state & State_Enabled);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tabFill(tab->palette, selected, hovered));
            painter->drawRoundedRect(r, controlRadius, controlRadius);
            if (selected) {
                painter->setBrush(tab->palette.color(QPalette::Highlight));
                // The accent line is 2 px high and starts 10 px in at either end: a tab 80 px wide
                // has a fill of 76 px and a line of 56.
                painter->drawRoundedRect(QRectF(r.left() + 10, r.bottom() - 2, r.width() - 20, 2), 1, 1);
            }
            if (keyboardFocus(tab)) drawFocusRing(painter, r, controlRadius, tab->palette);
            painter->restore();
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            // The shape carries the focus ring.
            QStyleOptionTab label = *tab;
            // With the focus flag left in, the base would draw a focus rectangle round the label
            // inside the ring. The change is made on a copy because the option belongs to the
            // caller.
            label.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QColor ApplicationStyle::scrollBarGroove(const QPalette& palette) {
    return blended(palette.color(QPalette::WindowText), 0.05, palette.color(QPalette::Window));
}

QColor ApplicationStyle::sliderTrack(const QPalette& palette) {
    return blended(palette.color(QPalette::WindowText), 0.22, palette.color(QPalette::Window));
}

QColor ApplicationStyle::scrollBarHandle(const QPalette& palette, bool active) {
    // Both strengths lie well above the groove's 0.05, so the handle stands out on it even at
    // rest. Black on a white window gives 0.62 in each channel at rest and 0.45 when active,
    // against 0.95 for the groove.
    return blended(palette.color(QPalette::WindowText), active ? 0.55 : 0.38, palette.color(QPalette::Window));
}

// Lays out a scroll bar without arrow buttons: the page area before the handle, the handle and the
// page area after it follow each other and fill the whole length. drawComplexControl() paints the
// handle from this rectangle and Qt tests clicks against the same ones, so what is seen is what is
// hit.
QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                       const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    // Widened before the subtraction, as the distance between two extreme int values does not fit
    // an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = length;
    if (range > 0) {
        // The handle's share of the bar is the page's share of the whole content: a bar of 200 px
        // with a range of 300 and a page of 100 gets 200 * 100 / 400 = 50 px. With an empty range
        // the handle keeps the full length.
        handle = int(qint64(length) * bar->pageStep / (range + std::max(bar->pageStep, 1)));
        // A long document would shrink the handle to nothing, so it has a minimum. The inner min()
        // lowers that to the bar's length on a very short bar, because clamp() needs a lower bound
        // no greater than the upper.
        handle = std::clamp(handle, std::min(length, pixelMetric(PM_ScrollBarSliderMin, option, widget)), length);
    }
    // The handle travels over the length it does not cover itself. In the example above that is
    // 150 px, and position 150 of 300 puts its start at 75.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    // Places a stretch along the bar at its full thickness, so the cases below need not tell the
    // orientations apart.
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(r.x() + from, r.y(), size, r.height()) : QRect(r.x(), r.y() + from, r.width(), size);
    };
    switch (subControl) {
    case SC_ScrollBarGroove: return r;
    case SC_ScrollBarSlider: return along(start, handle);
    case SC_ScrollBarSubPage: return along(0, start);
    // Computed as the remainder, so rounding leaves no gap at the end: 200 - 75 - 50 = 75 in the
    // example.
    case SC_ScrollBarAddPage: return along(start + handle, length - start - handle);
    default: return {};  // no arrow buttons
    }
}

void ApplicationStyle::drawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const {
    // The base draws the tick marks, from a copy that asks for nothing else, so that it adds no
    // groove or handle of its own. They come first and end up below the track and the knob.
    if ((slider.subControls & SC_SliderTickmarks) && slider.tickPosition != QSlider::NoTicks) {
        QStyleOptionSlider ticks = slider;
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = slider.palette;
    const bool enabled = slider.state & State_Enabled;
    const bool horizontal = slider.orientation == Qt::Horizontal;
    // The positions are taken from the style's geometry and not computed here, so the knob is
    // painted where the mouse can grab it.
    const QRectF handle = proxy()->subControlRect(CC_Slider, &slider, SC_SliderHandle, widget);
    const QRectF groove = proxy()->subControlRect(CC_Slider, &slider, SC_SliderGroove, widget);
    const QPointF knob = handle.center();
    // The track runs between the knob's centres at either end of its travel.
    const double half = (horizontal ? handle.width() : handle.height()) / 2;
    const double start = (horizontal ? groove.left() : groove.top()) + half;
    const double end = (horizontal ? groove.right() + 1 : groove.bottom() + 1) - half;
    // A stretch of track from one point to another, centred on the knob's axis. It is longer by
    // half the thickness at both ends so that the rounded caps are centred on the points: 10 to
    // 110 is drawn from 8 to 112.
    const auto span = [&](double from, double to) {
        const double t = sliderTrackThickness;
        return horizontal ? QRectF(from - t / 2, knob.y() - t / 2, to - from + t, t)
                          : QRectF(knob.x() - t / 2, from - t / 2, t, to - from + t);
    };
    const double at = horizontal ? knob.x() : knob.y();
    // The accent runs from the minimum's end, which is the far end of an
    // upside-down slider.
    const QRectF filled = slider.upsideDown ? span(at, end) : span(start, at);
    QColor accent = palette.color(QPalette::Highlight);
    if (!enabled) accent.setAlphaF(0.45f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(sliderTrack(palette));
    painter->drawRoundedRect(span(start, end), sliderTrackThickness / 2, sliderTrackThickness / 2);
    painter->setBrush(accent);
    painter->drawRoundedRect(filled, sliderTrackThickness / 2, sliderTrackThickness / 2);
    // Hover and press count only when the handle is the active part; a pointer over the bare track
    // does not change the knob.
    const bool hovered = enabled && (slider.activeSubControls & SC_SliderHandle) && (slider.state & State_MouseOver);
    const bool pressed = enabled && (slider.state & State_Sunken) && (slider.activeSubControls & SC_SliderHandle);
    QColor edge = checkBoxBorder(palette);
    if (!enabled) edge.setAlphaF(0.45f);
    painter->setPen(QPen(edge, 1));
    painter->setBrush(pressed   ? controlFill(palette, false, true)
                      : hovered ? controlFill(palette, true, false)
                                : palette.color(QPalette::Base));
    painter->drawEllipse(knob, sliderKnob / 2, sliderKnob / 2);
    if (keyboardFocus(&slider)) {
        painter->setPen(QPen(palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // The path has a radius of 9 and the pen is 2 px wide, so the ring covers 8 to 10 px from
        // the centre and leaves a narrow gap round the knob, whose radius is 7.
        painter->drawEllipse(knob, sliderKnob / 2 + 2, sliderKnob / 2 + 2);
    }
    painter->restore();
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const {
    // An editable combo box holds a text field and is left to the base.
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        control == CC_ComboBox && combo && !combo->editable) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool enabled = combo->state & State_Enabled;
        const bool hovered = enabled && (combo->state & State_MouseOver);
        // State_On is set while the list is open, so the box keeps its pressed look until the list
        // closes.
        const bool pressed = enabled && (combo->state & (State_On | State_Sunken));
        // A 1 px pen is centred on its path; half a pixel in, it covers whole pixels and stays
        // sharp and inside the rectangle. The other outlined shapes in this style use the same
        // half pixel.
        const QRectF r = QRectF(combo->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(controlEdge(combo->palette), 1));
        painter->setBrush(controlFill(combo->palette, hovered, pressed));
        painter->drawRoundedRect(r, controlRadius, controlRadius);
        const QRect arrow = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
        drawChevron(painter, QRectF(arrow),
                    combo->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText), true);
        if (keyboardFocus(combo)) drawFocusRing(painter, QRectF(combo->rect), controlRadius, combo->palette);
        painter->restore();
        return;
    }
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option); control == CC_Slider && slider) {
        drawSlider(*slider, painter, widget);
        return;
    }
    // Sliders and scroll bars share this option type, so the cast alone does not tell them apart;
    // the control has to be checked too.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(bar->rect, scrollBarGroove(bar->palette));
    // With nothing to scroll, only the groove is drawn.
    if (bar->maximum > bar->minimum) {
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // The handle is narrowed by 3 px on each side across the bar and by 2 px at its ends: in a
        // vertical bar 12 px wide it is 6 px wide, with a corner radius of 3.
        const QRectF handle =
            QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                .adjusted(horizontal ? 2 : 3, horizontal ? 3 : 2, horizontal ? -2 : -3, horizontal ? -3 : -2);
        const bool active =
            (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
        const double radius = std::min(handle.width(), handle.height()) / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(scrollBarHandle(bar->palette, active));
        painter->drawRoundedRect(handle, radius, radius);
    }
    painter->restore();
}

namespace {

// The edge and fill of a check box or radio button: the accent when on, the
// field's edge on the base colour when off, faded when disabled.
void setIndicatorColors(QPainter* painter, const QStyleOption* option, bool on) {
    // Leaves its pen and brush on the painter for the shape the caller draws next, so the caller
    // has to save and restore around it.
    const QColor accent = option->palette.color(QPalette::Highlight);
    QColor edge = on ? accent : ApplicationStyle::checkBoxBorder(option->palette);
    QColor fill = on ? accent : option->palette.color(QPalette::Base);
    if (!(option->state & QStyle::State_Enabled)) {
        edge.setAlphaF(0.45f);
        // An unchecked box keeps an opaque base fill when disabled and only its edge fades; a
        // checked one fades as a whole.
        fill.setAlphaF(on ? 0.45f : 1.0f);
    }
    painter->setPen(QPen(edge, 1));
    painter->setBrush(fill);
}

}  // namespace

// Handles the elements one after another, and each branch returns when it has drawn. An element
// that matches none, or whose option is of another type, reaches the base at the end.
void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (element == PE_IndicatorCheckBox) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // A partly checked box counts as on: it gets the accent fill too and differs only in its
        // mark, a bar in place of the tick.
        const bool on = option->state & (State_On | State_NoChange);
        setIndicatorColors(painter, option, on);
        painter->drawRoundedRect(box, 3, 3);
        if (on) {
            QPen mark(option->palette.color(QPalette::HighlightedText), 1.8);
            mark.setCapStyle(Qt::RoundCap);
            mark.setJoinStyle(Qt::RoundJoin);
            painter->setPen(mark);
            // The space for the mark: an indicator of 16 px has a box of 15 px after the
            // half-pixel inset, which leaves 9 px here.
            const QRectF r = box.adjusted(3, 3, -3, -3);
            if (option->state & State_NoChange) {
                painter->drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            } else {
                const QPointF points[] = {
                    {r.left(), r.center().y()}, {r.left() + r.width() * 0.38, r.bottom()}, {r.right(), r.top()}};
                painter->drawPolyline(points, 3);
            }
        }
        painter->restore();
        return;
    }
    if (element == PE_IndicatorRadioButton) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const double d = std::min(r.width(), r.height());
        // Built from the shorter side round the centre, so a rectangle that is not square still
        // gives a circle.
        const QRectF circle(r.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
        const bool on = option->state & State_On;
        setIndicatorColors(painter, option, on);
        painter->drawEllipse(circle);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option->palette.color(QPalette::HighlightedText));
            // The dot's radius is a fifth of the circle's diameter: 3 px for a circle of 15.
            painter->drawEllipse(circle.center(), d * 0.2, d * 0.2);
        }
        painter->restore();
        return;
    }
    // A text field without a frame reports a line width of 0 and is left to the base, so it gets
    // neither edge nor ring from here.
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        element == PE_PanelLineEdit && frame && frame->lineWidth > 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(frame->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = fieldRadius(r, widget);
        const bool enabled = frame->state & State_Enabled;
        QColor edge = fieldEdge(frame->palette);
        if (!enabled) edge.setAlphaF(0.45f);
        painter->setPen(QPen(edge, 1));
        // Enabled fields use the active colours even in a window that is not active, so they do
        // not change when the window loses focus.
        painter->setBrush(frame->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base));
        painter->drawRoundedRect(r, radius, radius);
        if (keyboardFocus(frame))
            drawFocusRing(painter, QRectF(frame->rect), fieldRadius(QRectF(frame->rect), widget), frame->palette);
        painter->restore();
        return;
    }
    if (element == PE_FrameLineEdit) return;  // the panel draws the edge
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        // Only the panel fills the surface. The frame may be drawn over finished content, so it
        // gets just the edge.
        if (element == PE_PanelMenu) painter->fillRect(option->rect, menuBackground(option->palette));
        painter->save();
        painter->setPen(menuEdge(option->palette));
        painter->setBrush(Qt::NoBrush);
        // An outline drawn with a 1 px pen covers one pixel more than the rectangle's width and
        // height, so the right and bottom sides are pulled in to stay inside.
        painter->drawRect(QRect(option->rect).adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    // Flat buttons go to the base, which also keeps them without an accent when they are the
    // default.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        element == PE_PanelButtonCommand && button && !(button->features & QStyleOptionButton::Flat)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool enabled = button->state & State_Enabled;
        const bool hovered = enabled && (button->state & State_MouseOver);
        // State_On makes a checkable button look pressed for as long as it is checked.
        const bool pressed = enabled && (button->state & (State_Sunken | State_On));
        const bool isDefault = button->features & QStyleOptionButton::DefaultButton;
        const QRectF r = QRectF(button->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isDefault) {
            QColor accent = button->palette.color(QPalette::Highlight);
            // The factors are percentages: 115 divides the colour's brightness by 1.15, 108
            // multiplies it by 1.08. Pressed comes first, as the pointer is usually over a pressed
            // button.
            if (pressed)
                accent = accent.darker(115);
            else if (hovered)
                accent = accent.lighter(108);
            if (!enabled) accent.setAlphaF(0.45f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(accent);
        } else {
            painter->setPen(QPen(controlEdge(button->palette), 1));
            painter->setBrush(controlFill(button->palette, hovered, pressed));
        }
        painter->drawRoundedRect(r, controlRadius, controlRadius);
        if (keyboardFocus(button)) {
            drawFocusRing(painter, QRectF(button->rect), controlRadius, button->palette);
            if (isDefault) {
                // The ring is the fill's own colour: a thin line of the
                // window between them keeps it visible.
                painter->setPen(QPen(button->palette.color(QPalette::Window), 1));
                // The ring covers the outer 2 px and this 1 px line the third, its path being 2.5
                // px in. The corner radius is 2 smaller so that its curve runs parallel to the
                // button's.
                painter->drawRoundedRect(QRectF(button->rect).adjusted(2.5, 2.5, -2.5, -2.5), controlRadius - 2,
                                         controlRadius - 2);
            }
        }
        painter->restore();
        return;
    }
    // Serves widgets that ask the style for a focus rectangle; the controls painted above draw
    // their own rings.
    if (element == PE_FrameFocusRect) {
        // Keyboard focus: a ring in the accent colour, never after a click.
        if (!(option->state & State_KeyboardFocusChange)) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ApplicationStyle::polish(QWidget* widget) {
    // The base goes first, so the settings made below have the last word.
    QProxyStyle::polish(widget);
    // A combo box's list sits on the menu surface its container draws.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget);
        view && view->parentWidget() && view->parentWidget()->inherits("QComboBoxPrivateContainer")) {
        // Both have to be off: the view and its viewport each fill their own background, and
        // either would cover the container's surface. The container is a private Qt class, hence
        // the test by class name.
        view->setAutoFillBackground(false);
        view->viewport()->setAutoFillBackground(false);
    }
}

// Names the files for the icons this style loads lazily; an empty list means the icon is not one
// of them, and standardIcon() then asks the base. The paths point into Qt's own resources, so they
// have to be checked when Qt is upgraded: a name that no longer exists is skipped on loading and
// leaves the icon blank.
QStringList ApplicationStyle::iconFiles(StandardPixmap standardIcon, Qt::LayoutDirection direction) {
    const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    const auto files = [&folder](std::initializer_list<const char*> names) {
        QStringList list;
        for (const char* name : names) list << folder + QLatin1String(name);
        return list;
    };
    const bool rtl = direction == Qt::RightToLeft;
    switch (standardIcon) {
    case SP_LineEditClearButton: return files({"cleartext-16.png"});
    case SP_ToolBarHorizontalExtensionButton:
        // Several sizes of one picture let QIcon pick the one that fits the size asked for. The
        // horizontal arrow points along the reading direction and has a mirrored set; the vertical
        // one needs none.
        return rtl ? files({"toolbar-ext-h-rtl-8.png", "toolbar-ext-h-rtl-16.png", "toolbar-ext-h-rtl-32.png"})
                   : files({"toolbar-ext-h-8.png", "toolbar-ext-h-16.png", "toolbar-ext-h-32.png"});
    case SP_ToolBarVerticalExtensionButton:
        return files({"toolbar-ext-v-5.png", "toolbar-ext-v-10.png", "toolbar-ext-v-20.png"});
    default: return {};
    }
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
    // Without an option the application's layout direction decides which set is used.
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    QStringList files = iconFiles(standardIcon, direction);
    if (files.isEmpty()) return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The icon takes ownership of the engine. No file has been read at this point; that happens
    // when the icon is first drawn or measured.
    return QIcon(new DeferredPngIconEngine(std::move(files)));
}

}  // namespace ovra
