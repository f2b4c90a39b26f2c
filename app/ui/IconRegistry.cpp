#include "ui/IconRegistry.hpp"

#include <QCache>
#include <QDir>
#include <QHashFunctions>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

#include <cmath>

#include "support/CacheMeter.hpp"

// The icon resources live in the static application library; make sure they
// are registered before the first look-up.
static void registerIconResources() { Q_INIT_RESOURCE(icons); }

namespace ovra {

void IconRegistry::ensureResources() {
    static const bool registered = [] {
        registerIconResources();
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// One rendering: the icon, its size in points, its colour and pixel ratio.
struct IconKey {
    QString name;
    int logicalSize;
    QRgb color;
    qreal devicePixelRatio;
    bool operator==(const IconKey&) const = default;
};
size_t qHash(const IconKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.name, key.logicalSize, key.color, key.devicePixelRatio);
}

struct Cache {
    QCache<IconKey, QPixmap> pixmaps{qsizetype(cacheBudgetBytes(MemoryCache::icons))};
    int renders = 0;
    CacheMeter::Registration meter{MemoryCache::icons, [this] { return std::int64_t(pixmaps.totalCost()); }};
};

Cache& cache() {
    static Cache c;
    return c;
}

QString resourcePath(const QString& name) {
    IconRegistry::ensureResources();
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

}  // namespace

QStringList IconRegistry::names() {
    ensureResources();
    QStringList out;
    for (const QString& file :
         QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        out << file.chopped(4);
    }
    return out;
}

bool IconRegistry::contains(const QString& name) { return !name.isEmpty() && QFile::exists(resourcePath(name)); }

int IconRegistry::sizeForFont(double fontPixelSize) {
    return std::max(1, static_cast<int>(std::lround(fontPixelSize * 1.2)));
}

QPixmap IconRegistry::renderUncached(const QString& name, int logicalSize, const QColor& color, qreal dpr) {
    QSvgRenderer renderer(resourcePath(name));
    if (!renderer.isValid() || logicalSize <= 0) return {};
    const int device = std::max(1, static_cast<int>(std::lround(logicalSize * dpr)));
    QPixmap pixmap(device, device);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, device, device));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QPixmap IconRegistry::pixmap(const QString& name, int logicalSize, const QColor& color, qreal dpr) {
    IconKey key{name, logicalSize, color.rgba(), dpr};
    Cache& c = cache();
    if (const QPixmap* found = c.pixmaps.object(key)) return *found;
    if (!contains(name)) {
        qWarning("IconRegistry: no icon named \"%s\"", qPrintable(name));
        return {};
    }
    QPixmap rendered = renderUncached(name, logicalSize, color, dpr);
    ++c.renders;
    c.pixmaps.insert(std::move(key), new QPixmap(rendered),
                     qsizetype(pictureCacheCost(rendered.width(), rendered.height())));
    return rendered;
}

QIcon IconRegistry::icon(const QString& name, const QColor& color) {
    QIcon icon;
    for (int size : {16, 22, 32}) {
        for (qreal dpr : {1.0, 2.0}) icon.addPixmap(pixmap(name, size, color, dpr));
    }
    return icon;
}

int IconRegistry::renderCount() { return cache().renders; }

void IconRegistry::clearCache() { cache().pixmaps.clear(); }

}  // namespace ovra
