#pragma once
// The application's widget style: Fusion with the kit's look for the stock
// controls the screens use (see below), and for the few standard icons
// that Qt's widgets ask for while they are built (the line edit's clear
// button, the menu bar's and tool bars' extension arrows). Fusion reads those
// from PNG files through the image-format plugins and the icon theme, which
// costs several milliseconds before the first window paints; here they are
// the same pictures, decoded only when one is first drawn.

#include <QProxyStyle>

class QStyleOptionSlider;

namespace ovra {

class ApplicationStyle : public QProxyStyle {
    Q_OBJECT

public:
    ApplicationStyle();

    // Check boxes with an edge that holds 3:1 against light and dark
    // windows, checked in the accent colour; the keyboard's focus as an
    // accent ring.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    static QColor checkBoxBorder(const QPalette& palette);
    // Text fields: a rounded field in the base colour with an edge of the
    // check boxes' grey; radio buttons as a ring of that grey, filled in the
    // accent with a white dot when chosen.
    static QColor fieldEdge(const QPalette& palette);

    // Scroll bars as a faint groove with a capsule handle in the text colour
    // (darker than the groove on a light window, lighter on a dark one), no
    // arrow buttons.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    static QColor scrollBarGroove(const QPalette& palette);
    static QColor scrollBarHandle(const QPalette& palette, bool active);
    // Sliders: a thin capsule track, in the accent up to the knob, and a
    // round knob in the base colour with a grey edge.
    static QColor sliderTrack(const QPalette& palette);

    // Menus (the window's, context menus, the tray menu and the drop-down
    // lists of combo boxes) on the popovers' surface with a hairline edge,
    // the item under the pointer or the keyboard as an accent capsule, check
    // marks and shortcuts drawn by us. Push buttons, combo boxes and the tabs
    // of a tab bar as rounded kit controls; a default button in the accent.
    // Each shows the accent ring while the keyboard has its focus.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    static QColor menuBackground(const QPalette& palette);
    static QColor menuEdge(const QPalette& palette);
    static QColor controlFill(const QPalette& palette, bool hovered, bool pressed);
    static QColor controlEdge(const QPalette& palette);
    static QColor tabFill(const QPalette& palette, bool selected, bool hovered);
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The PNG files an icon of ours is made of, largest last; empty for the
    // icons Fusion answers itself.
    static QStringList iconFiles(StandardPixmap standardIcon, Qt::LayoutDirection direction);

private:
    void drawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const;
};

}  // namespace ovra
