// The clock font: the stand-in for a family that is not installed.
#include "window/clock_font.h"

#include "platform/desktop/fonts.h"
#include "window/clock_sizing.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

#include <gtest/gtest.h>

namespace kirandel {
namespace {

// The default "FixedSys" is a Windows font: it and any family that is not installed take a Japanese
// fixed-pitch font whose line fits inside the window's border; an installed family is kept.
TEST(ClockFont, DefaultAndMissingFamiliesTakeAFixedFontWhoseLineFitsInsideTheBorder) {
    const int inside = ClockWindowSize(0).height - 2;
    for (const char* name : {"FixedSys", "No Such Family"}) {
        const QFont font = CreateClockFont(name);
        const QFontMetrics metrics(font);
        EXPECT_EQ(font.family(), "IPAGothic") << name;
        EXPECT_EQ(font.pixelSize(), 16) << name;
        EXPECT_LE(metrics.ascent() + metrics.descent(), inside) << name;
        // Half-width and full-width: every CP932 byte takes 8 pixels.
        EXPECT_EQ(metrics.horizontalAdvance("i"), 8) << name;
        EXPECT_EQ(metrics.horizontalAdvance("W"), 8) << name;
        EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("年")), 16) << name;
    }
    EXPECT_EQ(CreateClockFont("DejaVu Sans").family(), "DejaVu Sans");
    // Where no Japanese fixed font fits, the system's fixed font is what is left.
    EXPECT_EQ(platform::FontOfFamily("FixedSys", 16, 10).family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}
} // namespace
} // namespace kirandel
