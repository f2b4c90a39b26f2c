#pragma once
// Our own pictograms under the symbol names the screens use. Each is an SVG in
// the application's resources, rendered once per (name, size, colour, device
// pixel ratio), tinted to the colour and kept in a cache.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace ovra {

class IconRegistry {
public:
    // Every symbol name the registry can draw.
    static QStringList names();
    static bool contains(const QString& name);

    // The icon at `logicalSize` (square, in logical pixels) in `color`. An
    // unknown name gives a null pixmap and a warning, never a silent blank.
    static QPixmap pixmap(const QString& name, int logicalSize, const QColor& color, qreal devicePixelRatio);

    // A QIcon for menus and buttons, in one colour.
    static QIcon icon(const QString& name, const QColor& color);

    // The icon size for a font's pixel size (1.2 ×, rounded).
    static int sizeForFont(double fontPixelSize);

    // How many SVG renders happened (cache misses), for tests and benchmarks.
    static int renderCount();
    static void clearCache();

    // Renders without the cache (the benchmark's reference).
    // Registers the compiled-in icon and brand resources (idempotent).
    static void ensureResources();

    static QPixmap renderUncached(const QString& name, int logicalSize, const QColor& color, qreal devicePixelRatio);
};

}  // namespace ovra
