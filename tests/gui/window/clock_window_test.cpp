// The clock window driven by a fake clock and a fake desktop: start-up, tick, hiding, painting and
// resizing, placement, moves, focus, the end.
#include "window/clock_window.h"

#include "clock_window_fixture.h"
#include "cp932/cp932.h"
#include "platform/desktop/popup_window.h"
#include "platform/dialogs/dialog_answers.h"
#include "platform/dialogs/message_box.h"
#include "settings/settings_store.h"
#include "window/placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace kirandel {
namespace {

using testing::FakeDesktop;
using testing::Tokyo;

class ClockWindowTest : public testing::ClockWindowFixture {
protected:
    void SetUp() override {
        ClockWindowFixture::SetUp();
        screen_ = QGuiApplication::primaryScreen()->geometry();
        WriteSettings("");
    }

    // Settings after the first start, in Tokyo, plus lines of sections ENV and Form.
    void WriteSettings(const std::string& env, const std::string& form = "") {
        WriteFile("[ENV]\nTimeZone=540\n" + env + "[Form]\n" + form + "[LOCAL]\nCITY0=Tokyo,540\n");
    }

    int TextAdvance() {
        return QFontMetrics(window_->CurrentClockFont()).horizontalAdvance(window_->DrawnText());
    }

    QRect screen_;
};

TEST_F(ClockWindowTest, FirstStartSitsTopLeftAndWritesTheFirstStartSettings) {
    std::filesystem::remove(file_);
    ClockWindow& window = Start();
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(window.height(), 19);
    EXPECT_EQ(window.width(), TextAdvance() + 9);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Tick().IsActive());
    EXPECT_EQ(window.Tick().Period(), kTickPeriodMs);
    EXPECT_EQ(window.windowTitle(), "KIRANDEL");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.FontFamilies().names.empty());
    const std::string file = FileText();
    EXPECT_NE(file.find("TimeZone="), std::string::npos);
    EXPECT_NE(file.find("CITY0=" + Cp932FromUtf8("標準時刻") + ","), std::string::npos);
}

TEST_F(ClockWindowTest, ColonBlinksTickByTickAndTheSizeStays) {
    Start();
    const QSize size = window_->size();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        clock_.Advance(1);
        Tick();
        shown.push_back(Text());
        EXPECT_EQ(window_->size(), size);
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], shown[3]);
    const bool colonFirst = shown[0].find("9:15") != std::string::npos;
    EXPECT_NE(shown[colonFirst ? 1 : 0].find("9 15"), std::string::npos) << shown[0] << "|" << shown[1];
    EXPECT_NE(shown[colonFirst ? 0 : 1].find("9:15"), std::string::npos) << shown[0] << "|" << shown[1];
}

TEST_F(ClockWindowTest, WithSecondsTheColonNeverBlinks) {
    WriteSettings("", "ShowSecond=YES\nBlinkColon=YES\n");
    Start();
    for (int i = 0; i < 3; ++i) {
        clock_.Advance(1);
        Tick();
        EXPECT_NE(Text().find("9:15:4"), std::string::npos) << Text();
    }
}

// With seconds shown most ticks draw only the characters that changed, or take them from the strips
// kept; over more than a minute, across a new minute and hour, every picture is the whole drawing's.
TEST_F(ClockWindowTest, WithSecondsEveryPictureIsTheWholeDrawings) {
    WriteSettings("", "ShowSecond=YES\n");
    clock_.Set(Tokyo(1994, 3, 7, 10, 58, 50));
    Start();
    for (int i = 0; i < 75; ++i) {
        clock_.Advance(1);
        Tick();
        QImage whole(window_->size(), QImage::Format_RGB32);
        {
            QPainter painter(&whole);
            DrawClock(painter, window_->rect(), window_->CurrentClockFont(), window_->DrawnText(),
                      window_->Settings());
        }
        const QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown, whole) << Text();
    }
}

TEST_F(ClockWindowTest, ResizesOnlyWhenTheByteLengthChanges) {
    // Short English weekdays in a proportional font: "Sun" and "Wed" differ in width, not in length.
    WriteSettings("FontName=DejaVu Sans\n", "WeekForm=3\n");
    clock_.Set(Tokyo(1994, 3, 6, 9, 15, 0));
    Start();
    ASSERT_NE(Text().find("Sun"), std::string::npos) << Text();
    const QFontMetrics metrics(window_->CurrentClockFont());
    ASSERT_NE(metrics.horizontalAdvance("Sun"), metrics.horizontalAdvance("Wed"));
    const int width = window_->width();
    EXPECT_EQ(width, TextAdvance() + 9);

    clock_.Set(Tokyo(1994, 3, 9, 9, 15, 0));
    Tick();
    ASSERT_NE(Text().find("Wed"), std::string::npos) << Text();
    EXPECT_EQ(window_->width(), width);
    EXPECT_NE(TextAdvance() + 9, width);
}

TEST_F(ClockWindowTest, LongerTextGrowsToTheLeftInARightCorner) {
    WriteSettings("xStart=700\nyStart=0\n");
    clock_.Set(Tokyo(1994, 3, 7, 9, 59, 59));
    Start();
    const int before = window_->width();
    EXPECT_EQ(window_->pos(), QPoint(screen_.width() - before, 0));

    clock_.Advance(1); // 10:00
    Tick();
    EXPECT_GT(window_->width(), before);
    EXPECT_EQ(window_->width(), TextAdvance() + 9);
    EXPECT_EQ(window_->pos(), QPoint(screen_.width() - window_->width(), 0));
    EXPECT_EQ(window_->Settings().xStart, screen_.width() - window_->width());
}

TEST_F(ClockWindowTest, CountdownCaptionTakesThePlaceOfTheClockText) {
    MakeWindow();
    // Three minutes from a second ago.
    clock_.Advance(-1);
    events_->StartCountdown(3);
    clock_.Advance(1);
    ShowWindow();
    EXPECT_EQ(Text(), "TIMER [02:59]");
    EXPECT_EQ(window_->width(), TextAdvance() + 9);

    events_->StopCountdown();
    Tick();
    EXPECT_NE(Text().find("9:15"), std::string::npos);
    EXPECT_EQ(window_->width(), TextAdvance() + 9);
}

TEST_F(ClockWindowTest, EventsAreCheckedAfterEveryPaintButNotWhileHidden) {
    auto events = std::make_unique<testing::TestEvents>(clock_, eventLog_);
    int& checks = events->checks;
    MakeWindow(std::move(events));
    ShowWindow();
    checks = 0;
    Tick();
    Tick();
    EXPECT_EQ(checks, 2);

    desktop_.activeClass = "XScreenSaver";
    Tick();
    Tick();
    EXPECT_EQ(checks, 2);
}

TEST_F(ClockWindowTest, HidesWhileAScreenSaverIsActiveAndReturnsAfter) {
    Start();
    desktop_.active = 99;
    desktop_.activeClass = "MyScreenSaverWindow";
    Tick();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->ClockHidden());
    Tick();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->Tick().Period(), kTickPeriodMs);

    desktop_.activeClass = "XTerm";
    Tick();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->ClockHidden());
    EXPECT_EQ(window_->pos(), QPoint(0, 0));
}

// A hand-edited file whose class name reads back empty: the clock never hides for it, so its menu
// stays in reach to set a name again.
TEST_F(ClockWindowTest, AClassNameThatReadsBackEmptyNeverHidesTheClock) {
    for (const char* line : {"ScreenSaverName=''\n", "ScreenSaverName=  \"\"  \n", "ScreenSaverName=   \n"}) {
        SCOPED_TRACE(line);
        WriteSettings(std::string("ScreenSaverCheck=YES\n") + line);
        Start();
        ASSERT_EQ(window_->Settings().ScreenSaverName, "");
        desktop_.active = 99;
        for (const char* activeClass : {"XTerm", "ScreenSaver", ""}) {
            desktop_.activeClass = activeClass;
            Tick();
            EXPECT_TRUE(window_->isVisible()) << "active: " << activeClass;
            EXPECT_FALSE(window_->ClockHidden());
        }
        window_.reset();
    }
}

TEST(IsScreenSaverActive, ClassNameOrSessionSaverWhileChecking) {
    struct Case {
        bool check;
        const char* name;
        const char* activeClass;
        bool sessionSaver;
        bool want;
    };
    const Case cases[] = {
        {true, "ScreenSaver", "XScreenSaverDemo", false, true},
        {true, "ScreenSaver", "screensaver", false, false}, // case matters
        {true, "ScreenSaver", "", false, false},            // no active window
        {true, "ScreenSaver", "XTerm", true, true},         // the session's own saver
        {true, "", "XTerm", false, false},                  // an empty name is in no class
        {true, "", "XTerm", true, true},                    // but the session's saver still counts
        {false, "ScreenSaver", "XScreenSaverDemo", true, false},
    };
    for (const Case& c : cases) {
        ClockSettings settings;
        settings.ScreenSaverCheck = c.check;
        settings.ScreenSaverName = c.name;
        FakeDesktop desktop;
        desktop.activeClass = c.activeClass;
        desktop.sessionSaver = c.sessionSaver;
        EXPECT_EQ(IsScreenSaverActive(settings, desktop), c.want) << c.name << " in " << c.activeClass;
    }
}

TEST_F(ClockWindowTest, DoubleClickHidesForOneLongTick) {
    WriteSettings("xStart=0\nyStart=600\n");
    Start();
    const QPoint where = window_->pos();
    QTest::mouseDClick(window_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Settle();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->ClockHidden());
    EXPECT_EQ(window_->Tick().Period(), kHiddenTickPeriodMs);

    Tick();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->Tick().Period(), kTickPeriodMs);
    EXPECT_EQ(window_->pos(), where);
    EXPECT_EQ(window_->Settings().xStart, where.x());
    EXPECT_EQ(window_->Settings().yStart, where.y());
}

TEST_F(ClockWindowTest, DragDropsIntoTheCornerOfTheQuarter) {
    Start();
    const QPoint grab = window_->pos() + QPoint(5, 5);
    SendMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(window_->pos(), QPoint(295, 295)); // follows the pointer
    SendMouse(QEvent::MouseMove, QPoint(screen_.width() - 150, screen_.height() - 100), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(screen_.width() - 150, screen_.height() - 100),
              Qt::LeftButton, Qt::NoButton);
    Settle();
    const QPoint corner(screen_.width() - window_->width(), screen_.height() - window_->height());
    EXPECT_EQ(window_->pos(), corner);
    EXPECT_EQ(QPoint(window_->Settings().xStart, window_->Settings().yStart), corner);
}

TEST_F(ClockWindowTest, WithoutAttractTheDropStays) {
    WriteSettings("Attract=NO\n");
    Start();
    SendMouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(305, 205), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(305, 205), Qt::LeftButton, Qt::NoButton);
    Settle();
    EXPECT_EQ(window_->pos(), QPoint(300, 200));
    EXPECT_EQ(window_->Settings().xStart, 300);
    EXPECT_EQ(window_->Settings().yStart, 200);
}

TEST_F(ClockWindowTest, ForeignMoveIsUndoneWithAntiCascade) {
    Start();
    window_->move(300, 300); // not through PlaceWindow: as another program would
    Settle();
    EXPECT_EQ(window_->pos(), QPoint(0, 0));
    EXPECT_EQ(window_->Settings().xStart, 0);
}

TEST_F(ClockWindowTest, ForeignMoveStandsWithoutAntiCascade) {
    WriteSettings("AntiCascade=NO\n");
    Start();
    window_->move(300, 300);
    Settle();
    EXPECT_EQ(window_->pos(), QPoint(300, 300));
    EXPECT_EQ(window_->Settings().xStart, 300);
    EXPECT_EQ(window_->Settings().yStart, 300);
}

TEST_F(ClockWindowTest, ApplyWindowSettingsInstallsFontBandAndCorner) {
    Start();
    ClockSettings& settings = window_->Settings();
    EXPECT_EQ(window_->CurrentClockFont().pixelSize(), 16);

    settings.FontName = "DejaVu Sans";
    settings.TopMost = false;
    settings.xStart = static_cast<std::int16_t>(screen_.width() - 50);
    settings.yStart = static_cast<std::int16_t>(screen_.height() - 10);
    ApplyWindowSettings(window_->State(), *window_);
    EXPECT_EQ(window_->Paint().LastTextLength, 0);
    EXPECT_EQ(window_->CurrentClockFont().family(), "DejaVu Sans");
    EXPECT_EQ(window_->CurrentClockFont().pixelSize(), 16);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window_->isVisible());
    Settle();
    // The paint that follows measures again in the new font and keeps the corner.
    EXPECT_EQ(window_->width(), TextAdvance() + 9);
    EXPECT_EQ(window_->pos(), QPoint(screen_.width() - window_->width(), screen_.height() - 19));
    EXPECT_NE(window_->Paint().LastTextLength, 0);

    // An empty name keeps the font; the band goes back.
    settings.FontName.clear();
    settings.TopMost = true;
    ApplyWindowSettings(window_->State(), *window_);
    EXPECT_EQ(window_->CurrentClockFont().family(), "DejaVu Sans");
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
}

// "FixedSys", a Windows font, and a family that is not installed take the Japanese fixed-pitch font
// whose line fits the window: 8 pixels a byte, so the window is 9 wider than 8 for each byte.
TEST_F(ClockWindowTest, MissingFamilyTakesTheFixedFontThatFitsTheWindow) {
    Start();
    EXPECT_EQ(window_->CurrentClockFont().family(), "IPAGothic");
    ASSERT_NE(Text().find(Cp932FromUtf8("1994/03/07(月)")), std::string::npos) << Text();
    EXPECT_EQ(window_->size(), QSize(static_cast<int>(Text().size()) * 8 + 9, 19));
    window_->Settings().FontName = "No Such Family";
    ApplyWindowSettings(window_->State(), *window_);
    EXPECT_EQ(window_->CurrentClockFont().family(), "IPAGothic");
}

TEST_F(ClockWindowTest, PaintShowsTheTextInTheColours) {
    WriteSettings("ForeColor=4\nBackColor=1\n");
    Start();
    const QImage image = window_->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0).name(), "#000000");
    EXPECT_EQ(image.pixelColor(1, 1).name(), "#0000ff");
    int red = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
}

// The file's bytes read as the dialogs read them: CP932's wave dash (what an input method's "〜" is
// stored as) and a byte that is no text, which shows as the replacement mark and stays in the file.
TEST_F(ClockWindowTest, StoredTextShowsAsTheDialogsReadIt) {
    const std::string stored = "[ENV]\nTimeZone=540\n[Form]\nShowCity=YES\n[LOCAL]\n"
                               "CITY0=Tokyo,540,0,0,0,0,0,0,0,0,0,J\x81\x60\x80"
                               "T\n";
    WriteFile(stored);
    Start();
    EXPECT_TRUE(window_->DrawnText().endsWith(QString::fromUtf8("[J～\uFFFDT]"))) << Text();
    window_->close();
    EXPECT_NE(FileText().find("J\x81\x60\x80T\n"), std::string::npos);
}

TEST_F(ClockWindowTest, AGarbledSettingsFileStillGivesAClockAndKeepsItsLines) {
    // Values out of every range, a name far too long, a broken kanji, bytes that are no text at all.
    std::string junk = "[ENV]\nTimeZone=540\nForeColor=99\nBackColor=-5\nFontName=" + std::string(300, 'F') +
                       "\n[Form]\nDateOrder=77\nYearForm=-3\nSeparator1=\x8C\n[LOCAL]\nCITY0=,,,,\n";
    for (int i = 0; i < 512; ++i) {
        junk += static_cast<char>((i * 37 + 11) % 256);
    }
    WriteFile(junk);
    Start();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->height(), 19);
    // No year (form -3), order 0 for 77, UTC for a free local city: the clock still tells the time.
    EXPECT_NE(Text().find("03/07"), std::string::npos) << Text();
    EXPECT_NE(Text().find("15 am"), std::string::npos) << Text();
    const QImage image = window_->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white)); // colours out of range: black on white
    window_->close();
    // Only the position was written: every other byte is as it was.
    std::string left = FileText();
    for (const char* key : {"xStart=0\n", "yStart=0\n"}) {
        const auto at = left.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        left.erase(at, std::string(key).size());
    }
    EXPECT_EQ(left, junk);
}

TEST_F(ClockWindowTest, AFileSavedAsUtf8ShowsItsTextAndStaysUtf8) {
    const std::string utf8 =
        "\xEF\xBB\xBF[ENV]\nTimeZone=540\nAttract=NO\nAntiCascade=NO\nxStart=30\nyStart=40\n[Form]\n"
        "ShowCity=YES\n[LOCAL]\nCITY0=東京,540,0,0,0,0,0,0,0,0,0,東京\n";
    {
        std::ofstream out(file_, std::ios::binary);
        out << utf8;
    }
    Start();
    EXPECT_NE(Text().find(Cp932FromUtf8("[東京]")), std::string::npos) << Text();
    window_->move(50, 60);
    Settle();
    window_->close();
    std::string expected = utf8;
    expected.replace(expected.find("xStart=30\nyStart=40"), 19, "xStart=50\nyStart=60");
    EXPECT_EQ(FileText(), expected);
}

TEST_F(ClockWindowTest, AFileTooLargeForSettingsIsLeftAloneAndSaidSoOnce) {
    WriteSettings("Attract=NO\nxStart=123\nyStart=45\n");
    std::filesystem::resize_file(file_, kSettingsFileMaxBytes + 1);
    const std::string before = FileText();
    platform::ModalAnswers answers;
    answers.AnswerMessageBox(platform::IDOK);
    Start();
    Tick();
    Tick();
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers.MessageBoxes()[0];
    EXPECT_EQ(shown.owner, window_.get());
    EXPECT_EQ(shown.caption, Cp932FromUtf8("キランデル"));
    EXPECT_NE(shown.shownText.indexOf(QString::fromStdString(file_.string())), -1)
        << shown.shownText.toStdString();
    EXPECT_NE(shown.shownText.indexOf(QString::fromUtf8("大きすぎる")), -1);
    EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // The defaults: the corner, not the position in the file; the clock tells the time.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->pos(), QPoint(0, 0));
    EXPECT_TRUE(window_->Settings().Attract);
    window_->close();
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(answers.Problems().empty());
}

// Root with another user's settings folder, whose link leads to a file of root's: the file is left
// alone and said so once, at the start; the quit says nothing more.
TEST_F(ClockWindowTest, ALinkToAnotherOwnersFileIsLeftAloneAndSaidSoOnce) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to own a link as another user";
    }
    const std::filesystem::path folder = file_.parent_path() / "user";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const std::filesystem::path target = file_.parent_path() / "root.ini";
    WriteFile("[ENV]\nTimeZone=540\nAttract=NO\nxStart=123\nyStart=45\n");
    std::filesystem::rename(file_, target);
    file_ = folder / "kirandel.ini";
    std::filesystem::create_symlink(target, file_);
    ASSERT_EQ(::lchown(file_.c_str(), 65534, 65534), 0);
    const std::string before = FileText();
    platform::ModalAnswers answers;
    answers.AnswerMessageBox(platform::IDOK);
    Start();
    Tick();
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers.MessageBoxes()[0];
    EXPECT_EQ(shown.owner, window_.get());
    EXPECT_EQ(shown.caption, Cp932FromUtf8("キランデル"));
    EXPECT_EQ(Utf8FromCp932(shown.text),
              "設定ファイル " + file_.string() +
                  " はほかのユーザーのファイルへのリンクのため、読み込みも書き込みもせずにそのまま残しまし"
                  "た。\n時計は既定の設定で動いています。設定を変えても保存されません。");
    EXPECT_EQ(window_->pos(), QPoint(0, 0)) << "the defaults, not the position in the file";
    window_->CloseByUser();
    Settle();
    EXPECT_EQ(answers.MessageBoxes().size(), 1u);
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(answers.Problems().empty());
}

// A settings folder that is a file (root cannot write there either): the clock runs on the first
// start's settings and says once why they are not saved; a session's end and a signal have nobody
// to answer a box, so their failed position goes to standard error.
TEST_F(ClockWindowTest, SettingsThatCannotBeWrittenAreSaidOnceAndOnStandardErrorWhereNobodyAnswers) {
    const std::filesystem::path blocker = file_.parent_path() / "blocker";
    std::ofstream(blocker) << "a file where the settings folder should be";
    file_ = blocker / "kirandel.ini";
    platform::ModalAnswers answers;
    answers.AnswerMessageBox(platform::IDOK);
    Start();
    Tick();
    Tick();
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers.MessageBoxes()[0];
    EXPECT_EQ(shown.owner, window_.get());
    EXPECT_EQ(shown.caption, Cp932FromUtf8("キランデル"));
    EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    const std::string reason = std::error_code(ENOTDIR, std::generic_category()).message();
    EXPECT_EQ(shown.text, Cp932FromUtf8("設定を保存できませんでした.\n" + file_.string() +
                                        "\nフォルダーの名前のところにファイルがあります"
                                        "\n変更はキランデルを終了するまで有効です."));
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"beep", "message box"}));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->Settings().CityTable[0].CityName, Cp932FromUtf8("標準時刻"));
    EXPECT_EQ(window_->Settings().CityTable[0].GmtOffset, window_->Settings().TimeZone);

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(window_->QueryEndSession());
    EXPECT_TRUE(window_->isVisible());
    QSignalSpy destroyed(window_.get(), &ClockWindow::Destroyed);
    window_->close(); // SIGTERM
    Settle();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(answers.MessageBoxes().size(), 1u) << "no box where nobody can answer it";
    const std::string line =
        "kirandel: the position could not be saved to " + file_.string() + ": " + reason + "\n";
    const auto first = errors.find(line);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_NE(errors.find(line, first + line.size()), std::string::npos)
        << "the session's end and the signal";
    EXPECT_TRUE(answers.Problems().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST_F(ClockWindowTest, CloseSavesThePositionAndEnds) {
    WriteSettings("Attract=NO\nxStart=123\nyStart=45\n");
    Start();
    EXPECT_EQ(window_->pos(), QPoint(123, 45));
    QSignalSpy destroyed(window_.get(), &ClockWindow::Destroyed);
    window_->move(200, 210);
    Settle();
    window_->Settings().AntiCascade = false;
    window_->move(201, 211);
    Settle();
    window_->close();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_FALSE(window_->Tick().IsActive());
    EXPECT_TRUE(window_->FontFamilies().names.empty());
    ClockSettings saved;
    LoadSettings(file_, saved);
    EXPECT_EQ(saved.xStart, 201);
    EXPECT_EQ(saved.yStart, 211);
    EXPECT_FALSE(saved.Attract);
}

TEST_F(ClockWindowTest, EndOfSessionSavesThePositionAndRunsOn) {
    WriteSettings("Attract=NO\nxStart=123\nyStart=45\n");
    Start();
    EXPECT_TRUE(window_->QueryEndSession());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_NE(FileText().find("xStart=123"), std::string::npos);
    EXPECT_NE(FileText().find("yStart=45"), std::string::npos);
}

TEST_F(ClockWindowTest, RightClickOpensTheMenuAndCommandsGiveTheFocusBack) {
    QPoint menuAt;
    // The menu, where it opened, closed with nothing chosen.
    const auto closeMenu = [this, &menuAt] {
        QTimer::singleShot(0, [this, &menuAt] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu open";
            menuAt = window_->mapFromGlobal(menu->geometry().topLeft());
            menu->close();
        });
    };
    recordedCommands_.carryOut = false;
    const std::vector<int>& commands = recordedCommands_.ids;
    commands_ = &recordedCommands_;
    Start();
    desktop_.existing = {42, 43};
    desktop_.own = {7};
    desktop_.active = 42;
    closeMenu();
    SendMouse(QEvent::MouseButtonPress, window_->pos() + QPoint(10, 4), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(menuAt, QPoint(10, 4));
    EXPECT_EQ(window_->PreviousFocus(), 42u);

    // A dialog of ours took the focus: it goes back.
    desktop_.active = 7;
    window_->Command(100);
    EXPECT_EQ(commands, std::vector<int>{100});
    EXPECT_EQ(desktop_.activated, std::vector<WindowId>{42});

    // Nothing active after a command: back as well.
    desktop_.active = 0;
    window_->Command(107);
    EXPECT_EQ(desktop_.activated, (std::vector<WindowId>{42, 42}));

    // The user went to another window since: it keeps the focus, also when the clock moves.
    desktop_.active = 43;
    window_->Command(101);
    window_->PlaceWindow(0, 300, 0, 0, false);
    Settle();
    EXPECT_EQ(desktop_.activated.size(), 2u);

    // A right click while our own dialog is active does not make it the remembered window.
    desktop_.active = 7;
    closeMenu();
    SendMouse(QEvent::MouseButtonPress, window_->pos() + QPoint(10, 4), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(window_->PreviousFocus(), 42u);
}

TEST_F(ClockWindowTest, MovedWhileOurWindowHasTheFocusGivesItBack) {
    Start();
    desktop_.existing = {42};
    desktop_.own = {7};
    desktop_.active = 42;
    SendMouse(QEvent::MouseButtonPress, window_->pos() + QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, window_->pos() + QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(desktop_.activated.empty()); // it never left
    desktop_.active = 7;
    window_->PlaceWindow(0, 300, 0, 0, false);
    Settle();
    EXPECT_EQ(desktop_.activated, std::vector<WindowId>{42});
}

} // namespace
} // namespace kirandel
