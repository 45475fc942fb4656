// The clock's face over recorded pictures, paint by paint as the window drives it: what each paint
// sends, the strips it keeps, the seconds it plans and what the screen shows when a plan ends.
#include "window/clock_face.h"

#include "core/calendar.h"
#include "core/cities.h"
#include "tests/support/fake_time_source.h"
#include "tests/support/recording_pictures.h"
#include "window/clock_drawing.h"
#include "window/clock_font.h"
#include "window/clock_sizing.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kirandel {
namespace {

using platform::ServerPictures;
using testing::RecordingPictures;

// 10:00:00 on 7 March 1994 (the default city: GMT).
constexpr TimeValue kTen = 762'602'400;
static_assert(kTen % 86400 == 10 * 3600);

int Count(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

class ClockFaceTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(false); }

    // A face that has sent nothing yet, on pictures that hold nothing.
    void Reset(bool seconds) {
        pictures_ = RecordingPictures();
        face_ = std::make_unique<ClockFace>();
        face_->SetPictures(&pictures_);
        state_ = ClockState();
        state_.clockFont = CreateClockFont("FixedSys");
        state_.settings.Form.ShowSecond = seconds;
    }

    // A tick at `now` as the window makes it: the plan ended, the colon and the text composed, the
    // window sized for a new byte length, the face's picture sent, then the seconds planned ahead.
    // Returns how many were planned.
    std::size_t TickAt(TimeValue now) {
        EndPlan();
        clock_.Set(now);
        state_.paint.ColonVisible = ColonForPaint(state_.settings.Form, state_.paint);
        ComposeClockText(state_.settings.Form, ShownCity(state_.settings.CityTable, 0),
                         state_.paint.ColonVisible, clock_, state_.text);
        const auto length = static_cast<std::int16_t>(state_.text.Length());
        if (length != state_.paint.LastTextLength) {
            const WindowSize size = ClockWindowSize(
                QFontMetrics(state_.clockFont).horizontalAdvance(face_->TextOf(state_.text.Text())));
            size_ = QSize(size.width, size.height);
            state_.paint.LastTextLength = length;
        }
        Send();
        return face_->PlanAhead(state_, size_, now);
    }

    // The state's text prepared and sent, as a paint sends it.
    void Send() {
        const QRect area = face_->Prepare(state_, size_, 1);
        if (!area.isEmpty()) {
            EXPECT_TRUE(face_->Send(area));
        }
    }

    void EndPlan() { face_->EndPlan(state_); }

    // The window drawn whole for `text`.
    QImage Whole(const QString& text) const {
        QImage image(size_, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawClock(painter, QRect(QPoint(0, 0), size_), state_.clockFont, text, state_.settings);
        return image;
    }
    QImage WholeAt(TimeValue second, bool colon) {
        const testing::FakeTimeSource at(second);
        ClockTextBuffer text;
        ComposeClockText(state_.settings.Form, ShownCity(state_.settings.CityTable, 0), colon, at, text);
        return Whole(face_->TextOf(text.Text()));
    }

    // The server's pixels and what the face takes to be on the screen are the whole drawing.
    void ExpectScreen(const QImage& whole, const std::string& when) {
        ASSERT_FALSE(pictures_.screen.isNull()) << when;
        EXPECT_EQ(pictures_.screen, whole) << when;
        EXPECT_EQ(face_->OnScreen().convertToFormat(QImage::Format_RGB32), whole) << when;
    }

    ClockState state_;
    QSize size_;
    testing::FakeTimeSource clock_;
    RecordingPictures pictures_;
    std::unique_ptr<ClockFace> face_;
};

// With seconds shown: the first minute draws each second's strip and keeps it (no second has its strip
// yet, so nothing is planned); from the next minute on, the window's own tick comes once a minute and
// every other second is one strip copied. Wherever the plan ends, the face knows what the screen shows,
// and the next tick sends only its own strip.
TEST_F(ClockFaceTest, AMinuteOfSecondsKeepsItsStripsThenEachSecondIsOneStripCopied) {
    for (int sent = 0; sent < 60; ++sent) {
        SCOPED_TRACE("plan ended after " + std::to_string(sent) + " seconds");
        Reset(true);

        // The first minute, painted second by second.
        std::vector<TimeValue> painted;
        for (TimeValue second = kTen; second < kTen + 60;) {
            const std::size_t planned = TickAt(second);
            ExpectScreen(WholeAt(second, true), "painted");
            painted.push_back(second - kTen);
            second += 1 + static_cast<TimeValue>(planned);
        }
        EXPECT_EQ(painted.size(), 60u) << "no second has its strip yet";
        EXPECT_EQ(Count(pictures_.log, "put "), 1) << "the first picture alone is sent whole";
        EXPECT_EQ(Count(pictures_.log, "store strip "), 59);
        EXPECT_EQ(face_->StripCount(), 59u);

        // The next minute: its first second is the window's, the others are planned, a strip each.
        pictures_.log.clear();
        pictures_.sentAtEnd = static_cast<std::size_t>(sent);
        ASSERT_EQ(TickAt(kTen + 60), 59u);
        EXPECT_EQ(pictures_.planFirst, kTen + 61);
        for (const std::vector<ServerPictures::PlannedCopy>& copies : pictures_.plan) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].slot, -1);
            EXPECT_GE(copies[0].strip, 0);
        }
        EXPECT_EQ(face_->StripCount(), pictures_.StripsKept()) << "every strip in the server";

        // The plan ends after `sent` of its seconds (a tick comes, the desktop changed, ...).
        EndPlan();
        ExpectScreen(WholeAt(kTen + 60 + sent, true), "at the plan's end");
        if (sent < 59) {
            pictures_.log.clear();
            const std::size_t planned = TickAt(kTen + 61 + sent);
            EXPECT_EQ(Count(pictures_.log, "show strip "), 1);
            EXPECT_EQ(Count(pictures_.log, "store strip "), 0) << "its strip is kept";
            EXPECT_EQ(Count(pictures_.log, "put "), 0);
            ExpectScreen(WholeAt(kTen + 61 + sent, true), "the tick after");
            EXPECT_EQ(planned, static_cast<std::size_t>(58 - sent)) << "the rest of the minute planned again";
        }
    }
}

// A blinking colon: the two pictures go to the server once each has been seen twice; the seconds up to
// the next minute are then planned as copies of the colon's part alone, and wherever the plan ends the
// colon and the screen are those of its last second sent.
TEST_F(ClockFaceTest, ABlinkingColonIsPlannedAsCopiesOfItsStoredPictures) {
    for (std::size_t sent : {0u, 1u, 2u, 30u, 56u, 57u}) {
        SCOPED_TRACE("plan ended after " + std::to_string(sent) + " seconds");
        Reset(false);
        std::vector<std::string> sends;
        for (TimeValue second = kTen; second < kTen + 3; ++second) {
            pictures_.log.clear();
            const std::size_t planned = TickAt(second);
            ExpectScreen(WholeAt(second, state_.paint.ColonVisible), "tick " + std::to_string(second - kTen));
            std::string line;
            for (const std::string& request : pictures_.log) {
                line +=
                    (line.empty() ? "" : "; ") + request.substr(0, request.find(' ', request.find(' ') + 1));
            }
            sends.push_back(line);
            EXPECT_EQ(planned, second == kTen + 2 ? 57u : 0u);
        }
        EXPECT_EQ(sends, (std::vector<std::string>{"put 0,0", "store strip; show strip",
                                                   "store 0; show 0; plan 57"}));
        // The colon off is its strip, the colon on the stored picture (whole after a strip).
        int slotCopies = 0;
        for (const std::vector<ServerPictures::PlannedCopy>& copies : pictures_.plan) {
            ASSERT_EQ(copies.size(), 1u);
            if (copies[0].slot >= 0) {
                EXPECT_EQ(copies[0].slot, 0);
                ++slotCopies;
            } else {
                EXPECT_EQ(copies[0].strip, 0);
            }
        }
        EXPECT_EQ(slotCopies, 28);

        pictures_.sentAtEnd = sent;
        const bool colonBefore = state_.paint.ColonVisible;
        ASSERT_EQ(face_->EndPlan(state_), sent);
        EXPECT_EQ(state_.paint.ColonVisible, sent > 0 ? sent % 2 == 0 : colonBefore)
            << "the colon on at :02, off at :03";
        const TimeValue last = kTen + 2 + static_cast<TimeValue>(sent);
        ExpectScreen(WholeAt(last, sent % 2 == 0), "at the plan's end");
        if (last + 1 < kTen + 60) {
            pictures_.log.clear();
            TickAt(last + 1);
            ExpectScreen(WholeAt(last + 1, sent % 2 != 0), "the tick after");
            EXPECT_EQ(Count(pictures_.log, "put "), 0);
        }
    }
}

// An Expose has the toolkit paint the window whole: the face knows that picture is on the screen, and
// the next tick sends only what differs from it.
TEST_F(ClockFaceTest, AfterAWholePaintTheNextTickSendsOnlyWhatDiffers) {
    state_.settings.Form.ShowSecond = true;
    TickAt(kTen + 5);
    TickAt(kTen + 6);
    pictures_.screen = face_->PaintWhole(state_, size_, 1).convertToFormat(QImage::Format_RGB32);
    ExpectScreen(WholeAt(kTen + 6, true), "painted whole");
    pictures_.log.clear();
    TickAt(kTen + 7);
    ASSERT_EQ(pictures_.log.size(), 2u);
    EXPECT_EQ(pictures_.log[0], "store strip 1");
    EXPECT_EQ(pictures_.log[1].rfind("show strip 1 at ", 0), 0u) << pictures_.log[1];
    ExpectScreen(WholeAt(kTen + 7, true), "the tick after");
}

// An Expose while seconds are planned: the window ends the plan and the toolkit paints the window whole
// from the clock's state, which must be the last second the plan sent (the screen as it was), not the
// second the window itself painted last; the next tick then sends only what differs.
TEST_F(ClockFaceTest, AWholePaintAfterAPlanShowsTheLastSecondItSent) {
    struct Case {
        const char* name;
        bool seconds;
        TimeValue plannedAt; // the window's paint that plans the rest of the minute
    };
    for (const Case& c : {Case{"seconds shown", true, kTen + 60}, Case{"blinking colon", false, kTen + 2}}) {
        for (std::size_t sent : {0u, 1u, 2u, 7u}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(sent) + " seconds sent");
            Reset(c.seconds);
            for (TimeValue second = kTen; second < c.plannedAt;) {
                second += 1 + static_cast<TimeValue>(TickAt(second));
            }
            ASSERT_GT(TickAt(c.plannedAt), sent);
            pictures_.sentAtEnd = sent;
            EndPlan();
            const QImage screen = pictures_.screen;
            const TimeValue last = c.plannedAt + static_cast<TimeValue>(sent);
            const bool colon = c.seconds || sent % 2 == 0;
            EXPECT_EQ(screen, WholeAt(last, colon));
            // The toolkit's paint goes into the window.
            pictures_.screen = face_->PaintWhole(state_, size_, 1).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(pictures_.screen, screen) << "painted whole";
            pictures_.log.clear();
            TickAt(last + 1);
            EXPECT_EQ(Count(pictures_.log, "put "), 0);
            ExpectScreen(WholeAt(last + 1, c.seconds || !colon), "the tick after");
        }
    }
}

// A text of another byte length (10:00 after 9:59): the window's new size takes the whole picture, drawn
// anew, and the strips of the old line are dropped.
TEST_F(ClockFaceTest, ANewLengthSendsTheWholePictureAndDropsTheStrips) {
    state_.settings.Form.ShowSecond = true;
    for (TimeValue second = kTen - 5; second < kTen; ++second) {
        TickAt(second);
    }
    ASSERT_GT(face_->StripCount(), 0u);
    const QSize before = size_;
    pictures_.log.clear();
    EXPECT_EQ(TickAt(kTen), 0u);
    ASSERT_GT(size_.width(), before.width());
    EXPECT_EQ(pictures_.log,
              (std::vector<std::string>{"drop strips", "put 0,0 " + std::to_string(size_.width()) + "x" +
                                                           std::to_string(size_.height())}));
    EXPECT_EQ(face_->StripCount(), 0u);
    ExpectScreen(WholeAt(kTen, true), "at the new length");
}

// More strips than are kept: the one used longest ago makes room and its number is taken again; the
// strips used all along stay, and every picture is still the whole drawing's.
TEST_F(ClockFaceTest, AFullSetOfStripsMakesRoomByTheOneUsedLongestAgo) {
    QString text = QStringLiteral("0000000000000000");
    size_ = QSize(QFontMetrics(state_.clockFont).horizontalAdvance(text) + 9, 19);
    const QString characters = QStringLiteral("123456789:");
    // Every other text toggles its first character (two strips in use all along); the others walk a
    // character on through the last thirteen places: 130 strips.
    std::vector<std::string> hot;
    for (int step = 0; step < 260; ++step) {
        const int walk = step / 2;
        if (step % 2 == 0) {
            text[0] = text[0] == QLatin1Char('0') ? QLatin1Char('9') : QLatin1Char('0');
        } else {
            text[3 + walk % 13] = characters[(walk / 13) % characters.size()];
        }
        pictures_.log.clear();
        state_.text.Assign(text.toStdString());
        Send();
        ExpectScreen(Whole(text), text.toStdString());
        if (step < 4 && step % 2 == 0) {
            ASSERT_EQ(pictures_.log.size(), step == 0 ? 1u : 2u) << "step " << step;
            if (step > 0) {
                hot.push_back(pictures_.log[0].substr(std::string("store strip ").size()));
            }
        }
        for (const std::string& request : pictures_.log) {
            for (const std::string& number : hot) {
                EXPECT_NE(request, "drop strip " + number) << "a strip in use all along";
            }
        }
        if (step >= 100 && Count(pictures_.log, "drop strip ") > 0) {
            // The number freed is the one the new strip is stored as.
            ASSERT_EQ(pictures_.log.size(), 3u) << step;
            EXPECT_EQ(pictures_.log[1],
                      "store strip " + pictures_.log[0].substr(std::string("drop strip ").size()));
        }
    }
    EXPECT_EQ(face_->StripCount(), ClockFace::kKeptStrips);
    EXPECT_EQ(pictures_.StripsKept(), ClockFace::kKeptStrips);
}

} // namespace
} // namespace kirandel
