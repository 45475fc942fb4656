// What DrawClock puts on the screen: the colours, the border, the line centred, the characters that
// changed drawn alone, and every text of the clock inside the border.
#include "window/clock_drawing.h"

#include "cp932/cp932.h"
#include "platform/text_codec.h"
#include "window/clock_font.h"
#include "window/clock_sizing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kirandel {
namespace {

using platform::ColorRef;
using platform::Rgb;

TEST(ColorTable, OutOfRangeIndexesUseTheDefaults) {
    struct Case {
        std::int16_t fore, back;
        ColorRef wantFore, wantBack;
    };
    const Case cases[] = {
        {0, 7, Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {15, 9, Rgb(192, 192, 192), Rgb(0, 0, 128)},
        {16, -1, Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {-3, 99, Rgb(0, 0, 0), Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        ClockSettings settings;
        settings.ForeColor = c.fore;
        settings.BackColor = c.back;
        EXPECT_EQ(ForeColorOf(settings), c.wantFore) << c.fore;
        EXPECT_EQ(BackColorOf(settings), c.wantBack) << c.back;
    }
    EXPECT_EQ(ToQColor(Rgb(1, 2, 3)), QColor(1, 2, 3));
}

class DrawClockTest : public ::testing::Test {
protected:
    QImage Draw(const ClockSettings& settings, const QString& text, QSize size = QSize(120, 19)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        DrawClock(painter, QRect(QPoint(0, 0), size), CreateClockFont("FixedSys"), text, settings);
        return image;
    }
    static int CountPixels(const QImage& image, const QRect& area, QColor color) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += image.pixelColor(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(DrawClockTest, BorderBackgroundAndTextInTheirColours) {
    ClockSettings settings;
    settings.ForeColor = 4; // red
    settings.BackColor = 1; // blue
    const QImage image = Draw(settings, "12:34");
    const QRect all = image.rect();
    // A one-pixel black border all round.
    for (int x = 0; x < all.width(); ++x) {
        EXPECT_EQ(image.pixelColor(x, 0).name(), "#000000");
        EXPECT_EQ(image.pixelColor(x, all.height() - 1).name(), "#000000");
    }
    for (int y = 0; y < all.height(); ++y) {
        EXPECT_EQ(image.pixelColor(0, y).name(), "#000000");
        EXPECT_EQ(image.pixelColor(all.width() - 1, y).name(), "#000000");
    }
    const QRect client = all.adjusted(1, 1, -1, -1);
    EXPECT_EQ(image.pixelColor(client.topLeft()).name(), "#0000ff");
    EXPECT_EQ(image.pixelColor(client.bottomRight()).name(), "#0000ff");
    EXPECT_EQ(CountPixels(image, all, Qt::gray), 0);
    // The text lies in the middle, in red: its strokes more red than blue where they are smoothed
    // into the background.
    const auto red = [&image](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.green() == 0 && c.red() > c.blue() ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_EQ(red(QRect(1, 1, 30, 17)), 0);
    EXPECT_GT(red(QRect(31, 1, 58, 17)), 20);
    EXPECT_GT(CountPixels(image, QRect(31, 1, 58, 17), QColor(255, 0, 0)), 0);
}

TEST_F(DrawClockTest, SameColoursHideTheText) {
    ClockSettings settings;
    settings.ForeColor = 7;
    settings.BackColor = 7;
    const QImage image = Draw(settings, "12:34");
    EXPECT_EQ(CountPixels(image, image.rect().adjusted(1, 1, -1, -1), Qt::white), 118 * 17);
}

TEST_F(DrawClockTest, AmpersandIsDrawnNotAMnemonic) {
    ClockSettings settings;
    // As a mnemonic prefix a lone "&" would draw nothing.
    const QImage image = Draw(settings, "&");
    const QRect client = image.rect().adjusted(1, 1, -1, -1);
    EXPECT_LT(CountPixels(image, client, Qt::white), client.width() * client.height() - 10);
}

// Down, the cell of the font's ascent and descent is centred as DT_VCENTER centres it, the division
// truncating toward zero where the cell is higher than the area: the full block, which fills
// DejaVu Sans Mono's cell, shows where the cell went.
TEST_F(DrawClockTest, TheLineIsCentredOnTheFontsAscentAndDescent) {
    const QFont font = CreateClockFont("DejaVu Sans Mono");
    const QFontMetrics metrics(font);
    const int cell = metrics.ascent() + metrics.descent();
    for (const int height : {19, 30, 41}) {
        QImage image(60, height, QImage::Format_RGB32);
        QPainter painter(&image);
        ClockSettings settings;
        DrawClock(painter, image.rect(), font, QString(QChar(0x2588)), settings);
        painter.end();
        const QRect area = image.rect().adjusted(2, 2, -2, -2);
        const int top = area.top() + (area.height() - cell) / 2;
        int inkTop = -1;
        int inkBottom = -1;
        for (int y = 1; y < height - 1; ++y) {
            if (image.pixelColor(30, y) == Qt::black) {
                inkTop = inkTop < 0 ? y : inkTop;
                inkBottom = y;
            }
        }
        // Inside the border only: the client area clips the cell.
        EXPECT_EQ(inkTop, std::max(top, 1)) << height;
        EXPECT_EQ(inkBottom, std::min(top + cell - 1, height - 2)) << height;
    }
}

// Only the characters that changed are drawn again, and the picture is the one a whole drawing
// makes, pixel for pixel; where the characters around would move, nothing is drawn and the caller
// draws the whole line.
TEST_F(DrawClockTest, ChangedCharactersDrawnAloneGiveTheWholeDrawingsPicture) {
    struct Case {
        const char* family;
        const char* before; // UTF-8
        const char* after;
        bool inPlace;
        int widest; // of the area drawn; 0: no bound
    };
    const Case cases[] = {
        {"FixedSys", "12:34:56", "12:34:57", true, 24}, // a digit and what ink may reach past it
        {"FixedSys", "12:34:59", "12:35:00", true, 0},
        {"FixedSys", "9 15", "9:15", true, 24},
        {"FixedSys", "2026/12/31(木) 23:59:59", "2027/01/01(金) 00:00:00", true, 0},
        {"IPAGothic", "午後 11:59:59", "午前 00:00:00", true, 0},
        {"DejaVu Sans", "12:34:56", "12:34:57", true, 0},
        {"DejaVu Sans", "9 15", "9:15", false, 0}, // a colon is not as wide as a blank there
    };
    for (const Case& c : cases) {
        const QFont font = CreateClockFont(c.family);
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        ClockSettings settings;
        settings.ForeColor = 4;
        settings.BackColor = 11;
        const QSize size(QFontMetrics(font).horizontalAdvance(before) + 9, 19);
        const QRect window(QPoint(0, 0), size);

        QImage picture(size, QImage::Format_RGB32);
        ClockLineLayout layout;
        {
            QPainter painter(&picture);
            DrawClock(painter, window, font, before, settings, &layout);
        }
        QImage whole(size, QImage::Format_RGB32);
        {
            QPainter painter(&whole);
            DrawClock(painter, window, font, after, settings);
        }
        std::optional<QRect> drawn;
        {
            QPainter painter(&picture);
            drawn = RedrawChangedCharacters(painter, window, font, before, after, settings, layout);
        }
        const std::string name = std::string(c.family) + ": " + c.before + " -> " + c.after;
        ASSERT_EQ(drawn.has_value(), c.inPlace) << name;
        if (!drawn) {
            continue;
        }
        if (c.widest > 0) {
            EXPECT_LE(drawn->width(), c.widest) << name;
        }
        EXPECT_EQ(picture, whole) << name;
    }
}

struct ClockLineCase {
    const char* name;
    QString text;
};

void PrintTo(const ClockLineCase& c, std::ostream* os) {
    *os << c.name << ": " << c.text.toStdString();
}

BrokenDownTime At(int year, int month, int day, int weekday, int hour, int minute, int second) {
    BrokenDownTime time;
    time.Year = static_cast<std::int16_t>(year - 1900);
    time.Month = static_cast<std::int16_t>(month - 1);
    time.Day = static_cast<std::int16_t>(day);
    time.Weekday = static_cast<std::int16_t>(weekday);
    time.Hour = static_cast<std::int16_t>(hour);
    time.Minute = static_cast<std::int16_t>(minute);
    time.Second = static_cast<std::int16_t>(second);
    return time;
}

// The texts the clock shows: its date, weekday and time forms in both languages, a city tag, the
// countdown, and the characters a separator or an abbreviation may hold.
std::vector<ClockLineCase> ClockLineCases() {
    std::vector<ClockLineCase> cases;
    const auto line = [&](const char* name, const DisplayFormat& format, const BrokenDownTime& time,
                          const char* abbreviation) {
        cases.push_back({name, platform::FromCp932(ComposeClockLine(format, time, abbreviation, true))});
    };
    const BrokenDownTime newYearsEve = At(2026, 12, 31, 4, 23, 59, 59);
    const BrokenDownTime september = At(2026, 9, 30, 3, 9, 5, 7);
    line("Default", DisplayFormat{}, newYearsEve, "JST");

    DisplayFormat japanese;
    japanese.YearForm = 4;
    japanese.Separator1 = Cp932FromUtf8("年");
    japanese.Separator2 = Cp932FromUtf8("月");
    japanese.Separator3 = Cp932FromUtf8("日");
    japanese.WeekForm = 1;
    japanese.Prefix = 2;
    japanese.PrefixTop = true;
    japanese.ShowSecond = true;
    japanese.ShowCity = true;
    line("EraKanjiAndLongJapaneseForms", japanese, newYearsEve, "JST");
    japanese.YearForm = 3;
    japanese.WeekForm = 0;
    japanese.PrefixTop = false;
    line("EraLetterAndShortJapaneseForms", japanese, september, "JST");

    DisplayFormat english;
    english.MonthForm = 3;
    english.WeekForm = 4;
    english.DateOrder = 3;
    english.Separator1 = ", ";
    english.Separator2 = " ";
    english.Separator3 = " ";
    english.Prefix = 1;
    english.ShowSecond = true;
    english.ShowCity = true;
    line("LongEnglishForms", english, september, "PDT");
    english.MonthForm = 2;
    english.WeekForm = 2;
    english.DateOrder = 0;
    english.Separator1 = "-";
    english.Separator2 = "-";
    english.Prefix = 0;
    english.TimeZero = true;
    line("ShortEnglishForms", english, september, "gmt");

    cases.push_back({"EveryEraName", QString::fromUtf8("明治 大正 昭和 平成 令和")});
    cases.push_back({"TimerCaption", QStringLiteral("TIMER [99:59]")});
    // Quotes and the bar rise a pixel above the font's ascent: none of the clock's own texts has them.
    QString ascii;
    for (char c = ' '; c <= '~'; ++c) {
        if (c != '"' && c != '\'' && c != '|') {
            ascii += QLatin1Char(c);
        }
    }
    cases.push_back({"AsciiOfSeparatorsAndAbbreviations", ascii});
    return cases;
}

class ClockLineFits : public ::testing::TestWithParam<ClockLineCase> {};

// Drawn in the default font in the window the size rule gives: the border keeps its colour, the ink
// of the line drawn alone, unclipped, lies inside the client area, and the inside row above the
// bottom border, below the deepest descender, keeps the background colour.
TEST_P(ClockLineFits, InTheDefaultFontInsideTheBorder) {
    const QString& text = GetParam().text;
    const QFont font = CreateClockFont("FixedSys");
    const WindowSize size = ClockWindowSize(QFontMetrics(font).horizontalAdvance(text));
    const QRect window(0, 0, size.width, size.height);
    const QRect client = window.adjusted(1, 1, -1, -1);
    ClockSettings settings;
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ClockLineLayout layout;
    {
        QPainter painter(&picture);
        DrawClock(painter, window, font, text, settings, &layout);
    }
    const QColor border(Qt::black);
    const QColor background(Qt::white);
    for (int x = 0; x < size.width; ++x) {
        ASSERT_EQ(picture.pixelColor(x, 0), border) << x;
        ASSERT_EQ(picture.pixelColor(x, window.bottom()), border) << x;
    }
    for (int x = client.left(); x <= client.right(); ++x) {
        ASSERT_EQ(picture.pixelColor(x, client.bottom()), background) << x;
    }
    for (int y = 0; y < size.height; ++y) {
        ASSERT_EQ(picture.pixelColor(0, y), border) << y;
        ASSERT_EQ(picture.pixelColor(window.right(), y), border) << y;
    }

    // The same line with room all round: whatever lies outside the client area would have been cut.
    constexpr int kMargin = 10;
    QImage alone(window.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
    alone.fill(background);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(border);
        painter.drawText(QPointF(layout.x.front() + kMargin, layout.baseline + kMargin), text);
    }
    QRect ink;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (alone.pixelColor(x, y) != background) {
                ink |= QRect(x - kMargin, y - kMargin, 1, 1);
            }
        }
    }
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(client.adjusted(0, 0, 0, -1).contains(ink))
        << "ink " << ink.top() << ".." << ink.bottom() << " x " << ink.left() << ".." << ink.right();
}

INSTANTIATE_TEST_SUITE_P(ClockFont, ClockLineFits, ::testing::ValuesIn(ClockLineCases()),
                         [](const ::testing::TestParamInfo<ClockLineCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
} // namespace kirandel
