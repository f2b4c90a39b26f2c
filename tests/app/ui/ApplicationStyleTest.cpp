// The application style gives the same standard icons as Fusion, read
// without the image-format plugins, and leaves every other icon to Fusion.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QAction>

#include <gtest/gtest.h>

#include <memory>

#include "ui/ApplicationStyle.hpp"

namespace ovra {
namespace {

QImage pixels(const QIcon& icon, int extent, qreal scale = 1.0) {
    return icon.pixmap(QSize(extent, extent), scale).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ApplicationStyle, GivesFusionsOwnPicturesForTheIconsItAnswers) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ApplicationStyle style;
    struct Case {
        QStyle::StandardPixmap icon;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {QStyle::SP_LineEditClearButton, Qt::LeftToRight},
        {QStyle::SP_LineEditClearButton, Qt::RightToLeft},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << int(c.icon) << " direction " << int(c.direction));
        ASSERT_FALSE(ApplicationStyle::iconFiles(c.icon, c.direction).isEmpty());
        QStyleOption option;
        option.direction = c.direction;
        const QIcon expected = fusion->standardIcon(c.icon, &option);
        const QIcon ours = style.standardIcon(c.icon, &option);
        EXPECT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes(), expected.availableSizes());
        for (int extent : {5, 8, 13, 16, 20, 32}) {
            EXPECT_EQ(ours.actualSize(QSize(extent, extent)), expected.actualSize(QSize(extent, extent))) << extent;
            EXPECT_EQ(pixels(ours, extent), pixels(expected, extent)) << extent;
        }
        EXPECT_EQ(pixels(ours, 16, 2.0), pixels(expected, 16, 2.0));
        EXPECT_EQ(pixels(ours, 16, 1.0).isNull(), false);
        // Disabled pictures are derived the same way.
        EXPECT_EQ(ours.pixmap(16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.pixmap(16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // The horizontal arrows differ by direction, so the direction was heeded.
    QStyleOption ltr, rtl;
    ltr.direction = Qt::LeftToRight;
    rtl.direction = Qt::RightToLeft;
    EXPECT_NE(pixels(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &ltr), 16),
              pixels(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl), 16));
}

TEST(ApplicationStyle, LeavesEveryOtherIconToFusion) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ApplicationStyle style;
    for (QStyle::StandardPixmap icon : {QStyle::SP_TitleBarCloseButton, QStyle::SP_ArrowBack,
                                        QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
        EXPECT_TRUE(ApplicationStyle::iconFiles(icon, Qt::LeftToRight).isEmpty()) << int(icon);
        EXPECT_EQ(pixels(style.standardIcon(icon), 16), pixels(fusion->standardIcon(icon), 16)) << int(icon);
    }
}

TEST(ApplicationStyle, ALineEditsClearButtonShowsTheClearPicture) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ApplicationStyle style;
    QLineEdit field;
    field.setStyle(&style);
    field.setClearButtonEnabled(true);
    auto* clear = field.findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(pixels(clear->icon(), 16), pixels(fusion->standardIcon(QStyle::SP_LineEditClearButton), 16));
}

TEST(ApplicationStyle, AScrollBarsHandleStandsOutFromItsGrooveInEitherScheme) {
    ApplicationStyle style;
    struct Case {
        const char* name;
        QColor window;
        QColor text;
        bool handleDarker;
    };
    for (const Case& c : {Case{"light", QColor(246, 246, 246), QColor(0, 0, 0), true},
                          Case{"dark", QColor(30, 30, 30), QColor(255, 255, 255), false}}) {
        SCOPED_TRACE(c.name);
        QScrollBar bar(Qt::Vertical);
        bar.setStyle(&style);
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.text);
        bar.setPalette(palette);
        bar.setRange(0, 300);
        bar.setPageStep(100);
        bar.resize(14, 400);
        const QImage shot = bar.grab().toImage();
        // No arrow buttons: the handle starts at the very top at value 0
        // and is a quarter of the length (100 of 400 units).
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = 0;
        option.maximum = 300;
        option.pageStep = 100;
        option.sliderPosition = 0;
        option.rect = bar.rect();
        const QRect slider = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        EXPECT_EQ(slider, QRect(0, 0, 14, 100));
        EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty());

        const int groove = qGray(shot.pixel(7, 300));
        const int knob = qGray(shot.pixel(7, 50));
        if (c.handleDarker) {
            EXPECT_LT(knob, groove - 60);
        } else {
            EXPECT_GT(knob, groove + 60);
        }
        // The groove stays close to the window, so the page is what reads.
        EXPECT_NEAR(groove, qGray(c.window.rgb()), 16);
    }
}

}  // namespace
}  // namespace ovra
