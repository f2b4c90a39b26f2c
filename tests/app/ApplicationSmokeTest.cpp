#include <QApplication>

#include <gtest/gtest.h>

TEST(Application, RunsOnTheOffscreenPlatform) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
