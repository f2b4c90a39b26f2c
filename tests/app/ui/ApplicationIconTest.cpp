// The application and tray icons: from the icon theme where Ovra is installed
// (the tray host then draws the symbolic one in its panel's colours), else
// built in, and then readable on light and dark panels alike.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ui/BrandMark.hpp"

namespace ovra {
namespace {

class IconTheme : public ::testing::Test {
protected:
    void SetUp() override {
        paths_ = QIcon::themeSearchPaths();
        theme_ = QIcon::themeName();
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(theme_);
    }
    QStringList paths_;
    QString theme_;
};

// How many opaque pixels are darker than mid-grey and how many lighter.
std::pair<int, int> darkAndLightPixels(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200) continue;
            (c.lightnessF() < 0.4 ? dark : light) += c.lightnessF() < 0.4 || c.lightnessF() > 0.6;
        }
    }
    return {dark, light};
}

TEST_F(IconTheme, InstalledIconsComeFromTheThemeByName) {
    // The installed files in a theme folder of their own (an installed
    // system's hicolor theme has its index from the icon theme package).
    QTemporaryDir icons;
    const QString source = QStringLiteral(OVRA_TESTS_DIR "/../packaging/icons/hicolor/");
    const QString theme = icons.filePath(QStringLiteral("hicolor/"));
    for (const char* file : {"scalable/apps/app.ovra.Ovra.svg", "symbolic/apps/app.ovra.Ovra-symbolic.svg",
                             "48x48/apps/app.ovra.Ovra.png"}) {
        QDir().mkpath(QFileInfo(theme + QLatin1String(file)).absolutePath());
        ASSERT_TRUE(QFile::copy(source + QLatin1String(file), theme + QLatin1String(file))) << file;
    }
    QFile index(theme + QStringLiteral("index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps,symbolic/apps,48x48/apps\n\n"
        "[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n\n"
        "[symbolic/apps]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n\n"
        "[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    EXPECT_EQ(BrandMark::applicationIcon().name(), QStringLiteral("app.ovra.Ovra"));
    // The host loads it by this name and recolours it for its panel.
    EXPECT_EQ(BrandMark::symbolicTrayIcon().name(), QStringLiteral("app.ovra.Ovra-symbolic"));
}

TEST_F(IconTheme, WithoutAnInstalledThemeTheBuiltInIconsReadOnLightAndDarkPanels) {
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    for (const QIcon& icon : {BrandMark::applicationIcon(), BrandMark::symbolicTrayIcon()}) {
        ASSERT_FALSE(icon.isNull());
        const auto [dark, light] = darkAndLightPixels(icon, 22);
        // Dark pixels show on a light panel, light ones on a dark panel.
        EXPECT_GT(dark, 20);
        EXPECT_GT(light, 20);
    }
}

}  // namespace
}  // namespace ovra
