#include "ui/ApplicationStyle.hpp"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QStyleFactory>
#include <QStyleOption>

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
