#include "ui/ApplicationStyle.hpp"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <optional>

namespace ovra {

namespace {

// An icon made of PNG files that are read when it is first drawn or measured.
// Each file is read as PNG, with no format detection, so Qt does not load
// every image-format plugin to ask it.
class DeferredPngIconEngine : public QIconEngine {
public:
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
    bool isNull() override { return files_.isEmpty(); }
    QString key() const override { return QStringLiteral("ovra.deferredpng"); }
    QIconEngine* clone() const override { return new DeferredPngIconEngine(*this); }

private:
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
    std::optional<QIcon> icon_;
};

}  // namespace

ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor ApplicationStyle::checkBoxBorder(const QPalette& palette) {
    // Fusion derives the box's edge from the window colour, which leaves it
    // nearly invisible on a dark window; this grey keeps 3:1 on either.
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(150, 150, 150) : QColor(118, 118, 118);
}

namespace {

QColor blended(const QColor& ink, double alpha, const QColor& ground) {
    return QColor::fromRgbF(float(ground.redF() + (ink.redF() - ground.redF()) * alpha),
                            float(ground.greenF() + (ink.greenF() - ground.greenF()) * alpha),
                            float(ground.blueF() + (ink.blueF() - ground.blueF()) * alpha));
}

}  // namespace

QColor ApplicationStyle::scrollBarGroove(const QPalette& palette) {
    return blended(palette.color(QPalette::WindowText), 0.05, palette.color(QPalette::Window));
}

QColor ApplicationStyle::scrollBarHandle(const QPalette& palette, bool active) {
    return blended(palette.color(QPalette::WindowText), active ? 0.55 : 0.38, palette.color(QPalette::Window));
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                       const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = length;
    if (range > 0) {
        handle = int(qint64(length) * bar->pageStep / (range + std::max(bar->pageStep, 1)));
        handle = std::clamp(handle, std::min(length, pixelMetric(PM_ScrollBarSliderMin, option, widget)), length);
    }
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(r.x() + from, r.y(), size, r.height()) : QRect(r.x(), r.y() + from, r.width(), size);
    };
    switch (subControl) {
    case SC_ScrollBarGroove: return r;
    case SC_ScrollBarSlider: return along(start, handle);
    case SC_ScrollBarSubPage: return along(0, start);
    case SC_ScrollBarAddPage: return along(start + handle, length - start - handle);
    default: return {};  // no arrow buttons
    }
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(bar->rect, scrollBarGroove(bar->palette));
    if (bar->maximum > bar->minimum) {
        const bool horizontal = bar->orientation == Qt::Horizontal;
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

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (element == PE_IndicatorCheckBox) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = option->state & (State_On | State_NoChange);
        const bool enabled = option->state & State_Enabled;
        const QColor accent = option->palette.color(QPalette::Highlight);
        QColor edge = on ? accent : checkBoxBorder(option->palette);
        QColor fill = on ? accent : option->palette.color(QPalette::Base);
        if (!enabled) {
            edge.setAlphaF(0.45f);
            fill.setAlphaF(on ? 0.45f : 1.0f);
        }
        painter->setPen(QPen(edge, 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 3, 3);
        if (on) {
            QPen mark(option->palette.color(QPalette::HighlightedText), 1.8);
            mark.setCapStyle(Qt::RoundCap);
            mark.setJoinStyle(Qt::RoundJoin);
            painter->setPen(mark);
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
        return rtl ? files({"toolbar-ext-h-rtl-8.png", "toolbar-ext-h-rtl-16.png", "toolbar-ext-h-rtl-32.png"})
                   : files({"toolbar-ext-h-8.png", "toolbar-ext-h-16.png", "toolbar-ext-h-32.png"});
    case SP_ToolBarVerticalExtensionButton:
        return files({"toolbar-ext-v-5.png", "toolbar-ext-v-10.png", "toolbar-ext-v-20.png"});
    default: return {};
    }
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    QStringList files = iconFiles(standardIcon, direction);
    if (files.isEmpty()) return QProxyStyle::standardIcon(standardIcon, option, widget);
    return QIcon(new DeferredPngIconEngine(std::move(files)));
}

}  // namespace ovra
