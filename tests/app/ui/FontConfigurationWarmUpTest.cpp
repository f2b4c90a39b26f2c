// The font configuration read ahead on a worker while the GUI thread asks
// Qt for fonts at the same time.
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include "ui/FontConfigurationWarmUp.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

TEST(FontConfigurationWarmUp, RunsBesideQtsOwnFontLookup) {
    FontConfigurationWarmUp warmUp;
    // Qt's GUI library brings fontconfig into the process on Linux.
    EXPECT_TRUE(warmUp.started());
    // The GUI thread does not wait for it.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(QFontInfo(UiTheme::font(13)).family(), QStringLiteral("DejaVu Sans"));
}

}  // namespace
}  // namespace ovra
