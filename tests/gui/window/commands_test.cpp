// DoCommand for every id: the dialog rows and what follows their OK, the clipboard copy, the version
// box, the quit after a question, the cities, the ids that do nothing, and the focus given back.
#include "menu_test_support.h"

#include "dialogs/alarm_dialog.h"
#include "dialogs/city_dialogs.h"
#include "dialogs/timer_dialog.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/sound/sound_output.h"
#include "platform/text_codec.h"
#include "resources/menu.h"
#include "settings/settings_store.h"
#include "window/clock_events.h"
#include "window/commands.h"
#include "window/popup_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace kirandel::testing {
namespace {

// The program's rows, each of which a test may give a dialog of its own.
class MenuCommands : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(DialogCommands().size(), rows_.size());
        std::copy(DialogCommands().begin(), DialogCommands().end(), rows_.begin());
        commands_ = &rowCommands_;
    }

    std::array<DialogCommand, 6> rows_{};
    const ClockCommands rowCommands_{rows_};
};

// A dialog that changes one setting of every section and ends with OK (or, the second, Cancel).
void ChangeEverySection(ClockSettings& settings) {
    settings.TopMost = false;
    settings.Form.ShowSecond = true;
    settings.CityTable[3].CityName = "Rome";
    settings.Alarms[0].Comment = "wake";
    settings.ChimeTime = 30;
    settings.TimerTime = 7;
}
std::intptr_t AcceptingDialog(const DialogContext& context) {
    ChangeEverySection(context.settings);
    return 1;
}
std::intptr_t CancelledDialog(const DialogContext& context) {
    ChangeEverySection(context.settings);
    return 0;
}

// Which of the changes the file holds.
struct Stored {
    bool env, form, local, alarm, chime, timer;
    bool operator==(const Stored&) const = default;
};
Stored StoredChanges(const std::filesystem::path& file) {
    ClockSettings loaded;
    LoadSettings(file, loaded);
    return {!loaded.TopMost,
            loaded.Form.ShowSecond,
            loaded.CityTable[3].CityName == "Rome",
            loaded.Alarms[0].Comment == "wake",
            loaded.ChimeTime == 30,
            loaded.TimerTime == 7};
}

TEST_F(MenuCommands, AfterOkEachDialogRowWritesOnlyItsSectionAndAppliesWhereItShould) {
    struct Row {
        int id;
        bool applies;
        Stored stored;
    };
    const Row rows[] = {
        {100, true, {true, false, false, false, false, false}},
        {101, true, {false, true, false, false, false, false}},
        {102, true, {false, false, true, false, false, false}},
        {103, false, {false, false, false, true, false, false}},
        {104, false, {false, false, false, false, true, false}},
        {105, true, {false, false, false, false, false, true}},
    };
    ASSERT_EQ(DialogCommands().size(), std::size(rows));
    const std::string original = FileText();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        DialogCommand& command = rows_[i];
        ASSERT_EQ(command.id, rows[i].id);
        WriteFile(original);
        ClockWindow& window = Start();
        ASSERT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);

        command.run = CancelledDialog;
        window.Command(command.id);
        EXPECT_EQ(FileText(), original) << "Cancel writes nothing";
        EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint) << "Cancel applies nothing";

        command.run = AcceptingDialog;
        window.Command(command.id);
        EXPECT_EQ(StoredChanges(file_), rows[i].stored);
        // TopMost is the window setting whose application shows at once.
        EXPECT_EQ(!(window.windowFlags() & Qt::WindowStaysOnTopHint), rows[i].applies);
    }
}

// What a dialog row's dialog receives is the window's own state, and the window as the owner.
ClockWindow* gSeenWindow = nullptr;
ClockEvents* gSeenEvents = nullptr;
bool gContextChecked = false;
std::intptr_t CheckingDialog(const DialogContext& context) {
    ClockWindow& window = *gSeenWindow;
    EXPECT_EQ(&context.settings, &window.Settings());
    EXPECT_EQ(&context.clock, &window.Clock());
    EXPECT_EQ(&context.fontNames, &window.FontFamilies());
    EXPECT_FALSE(context.fontNames.names.empty());
    EXPECT_EQ(&context.clockFont, &window.CurrentClockFont());
    EXPECT_EQ(context.owner, &window);
    EXPECT_EQ(&context.sound, &gSeenEvents->Sound());
    EXPECT_EQ(context.settingsFolder, window.SettingsFile().parent_path())
        << "where bare WAVE names are found";
    EXPECT_EQ(context.soundsFolder, platform::ProgramSoundsFolder());
    context.countdown.StartCountdown(3);
    EXPECT_TRUE(gSeenEvents->State().Countdown.Running);
    EXPECT_TRUE(context.countdown.CountdownRunning());
    context.countdown.StopCountdown();
    EXPECT_FALSE(gSeenEvents->State().Countdown.Running);
    gContextChecked = true;
    return 0;
}

TEST_F(MenuCommands, ADialogRowRunsOnTheWindowsOwnState) {
    ClockWindow& window = Start();
    gSeenWindow = &window;
    gSeenEvents = events_.get();
    rows_[0].run = CheckingDialog;
    window.Command(rows_[0].id);
    EXPECT_TRUE(gContextChecked);
}

TEST_F(MenuCommands, AFailedWriteKeepsTheSettingsShownAndSaysWhyOwnedByTheClock) {
    const std::filesystem::path folder = file_.parent_path();
    std::ofstream(folder / "blocker") << "a file where the settings folder should be";
    const struct {
        const char* name;
        std::filesystem::path file;
        bool readOnly;
        int error;
        std::string reason;
    } cases[] = {
        {"settings folder is a file", folder / "blocker" / "kirandel.ini", false, ENOTDIR,
         "フォルダーの名前のところにファイルがあります"},
        {"read-only settings file", file_, true, EACCES, "書き込みの権限がありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly && ::geteuid() == 0) {
            continue; // root writes a read-only file all the same; the folder case stands for it
        }
        file_ = c.file;
        if (c.readOnly) {
            std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
        }
        const std::string before = FileText();
        if (c.error == ENOTDIR) {
            answers_.AnswerMessageBox(platform::IDOK); // nor could the first start be written
        }
        ClockWindow& window = Start();
        DialogCommand& command = rows_[0]; // the environment dialog: applied, then ENV written
        command.run = AcceptingDialog;
        const std::size_t boxes = answers_.MessageBoxes().size();
        const std::vector<std::string> events = answers_.Events();
        answers_.AnswerMessageBox(platform::IDOK);
        window.Command(command.id);
        Settle();

        EXPECT_FALSE(window.Settings().TopMost) << "the settings stay in memory";
        EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint) << "and the clock shows them";
        EXPECT_EQ(FileText(), before);
        ASSERT_EQ(answers_.MessageBoxes().size(), boxes + 1);
        const platform::MessageBoxShown& shown = answers_.MessageBoxes().back();
        EXPECT_EQ(shown.owner, &window);
        EXPECT_EQ(Utf8(shown.caption), "キランデル");
        EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(Utf8(shown.text), "設定を保存できませんでした.\n" + c.file.string() + "\n" + c.reason +
                                        "\n変更はキランデルを終了するまで有効です.");
        std::vector<std::string> expected = events;
        expected.insert(expected.end(), {"beep", "message box"});
        EXPECT_EQ(answers_.Events(), expected);
        if (c.readOnly) {
            std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
        }
    }
}

// The start said that an oversized file is left alone and nothing is saved: OK does not say it again.
TEST_F(MenuCommands, AnOversizedFileSaidAtTheStartIsNotSaidAgainAfterOk) {
    std::filesystem::resize_file(file_, kSettingsFileMaxBytes + 1);
    const std::string before = FileText();
    answers_.AnswerMessageBox(platform::IDOK);
    ClockWindow& window = Start();
    ASSERT_EQ(answers_.MessageBoxes().size(), 1u);
    rows_[0].run = AcceptingDialog;
    window.Command(rows_[0].id);
    Settle();
    EXPECT_EQ(answers_.MessageBoxes().size(), 1u);
    EXPECT_FALSE(window.Settings().TopMost) << "the change holds in memory";
    EXPECT_EQ(FileText(), before);
}

// The alarm and timer dialogs from the menu: OK writes the section, the started countdown shows its
// caption at once and the stop button gives the clock text back.
TEST_F(MenuCommands, AlarmAndTimerDialogsWriteTheirSectionAndTheTimerShowsItsCountdown) {
    ClockWindow& window = Start();
    answers_.AnswerDialog([](platform::Dialog& alarm) {
        QTest::mouseClick(alarm.Item(kAlarmEnableBox + 2), Qt::LeftButton);
        alarm.SetItemText(kAlarmTimeField + 2, "7:75");
        alarm.SetItemText(kAlarmCommentField + 2, Sjis("起床"));
        QTest::mouseClick(alarm.Item(platform::IDOK), Qt::LeftButton);
    });
    window.Command(resources::kCommandAlarm);
    EXPECT_NE(FileText().find(Sjis("ALARM1=1,495,起床\n")), std::string::npos) << FileText();

    answers_.AnswerDialog([](platform::Dialog& timer) {
        EXPECT_FALSE(timer.IsItemEnabled(kTimerStopButton));
        timer.SetItemText(kTimerMinutesField, "1");
        QTest::mouseClick(timer.Item(platform::IDOK), Qt::LeftButton);
    });
    window.Command(resources::kCommandTimer);
    Settle();
    EXPECT_TRUE(events_->State().Countdown.Running);
    EXPECT_EQ(ShownUtf8(), "TIMER [01:00]");
    ClockSettings stored;
    LoadSettings(file_, stored);
    EXPECT_EQ(stored.TimerTime, 1);

    answers_.AnswerDialog(
        [](platform::Dialog& timer) { QTest::mouseClick(timer.Item(kTimerStopButton), Qt::LeftButton); });
    window.Command(resources::kCommandTimer);
    Settle();
    EXPECT_FALSE(events_->State().Countdown.Running);
    EXPECT_EQ(ShownUtf8().substr(0, 10), "1994/03/07") << "the clock text again";
}

TEST_F(MenuCommands, UnknownIdsDoNothing) {
    ClockWindow& window = Start();
    const ClockSettings before = window.Settings();
    const std::string file = FileText();
    for (const int id : {-1, 0, 99, 106, 130, 200}) {
        window.Command(id);
    }
    Settle();
    EXPECT_TRUE(answers_.Events().empty());
    EXPECT_EQ(window.Settings(), before);
    EXPECT_EQ(FileText(), file);
}

TEST_F(MenuCommands, CopyPutsTheDateAndTimeWithItsColonOnTheClipboard) {
    struct Case {
        const char* name;
        std::int16_t city;
        bool countdown;
        const char* expected;
    };
    const Case cases[] = {
        {"local city", 0, false, "1994/03/07(月) 9:15 am [JST]"},
        {"shown city", 1, false, "1994/03/07(月) 0:15 am [GMT]"},
        {"countdown caption shown", 0, true, "1994/03/07(月) 9:15 am [JST]"},
    };
    ClockWindow& window = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.countdown) {
            events_->StartCountdown(2);
        } else {
            events_->StopCountdown();
        }
        window.Settings().CurrentCity = c.city;
        window.OnTick();
        Settle();
        QGuiApplication::clipboard()->clear();
        window.Command(resources::kCommandCopy);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.expected);
        if (c.countdown) {
            EXPECT_EQ(ShownUtf8(), "TIMER [02:00]");
        }
    }
}

TEST_F(MenuCommands, CopyKeepsTheColonWhileTheBlinkingColonIsOff) {
    ClockWindow& window = Start();
    // The colon blinks by default: of two paints one shows it without.
    window.OnTick();
    Settle();
    if (ShownUtf8().find(':') != std::string::npos) {
        window.OnTick();
        Settle();
    }
    ASSERT_EQ(ShownUtf8().find(':'), std::string::npos) << ShownUtf8();
    window.Command(resources::kCommandCopy);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("9:15")));
}

TEST_F(MenuCommands, VersionBoxOpensOwnedByTheClock) {
    ClockWindow& window = Start();
    const std::string file = FileText();
    QWidget* owner = nullptr;
    answers_.AnswerDialog([&owner](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.Template().name, "AboutBox");
        owner = dialog.Owner();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    window.Command(resources::kCommandAbout);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(FileText(), file);
}

TEST_F(MenuCommands, QuitAnsweredNoChangesNothing) {
    ClockWindow& window = Start();
    QSignalSpy destroyed(&window, &ClockWindow::Destroyed);
    const std::string file = FileText();
    answers_.AnswerMessageBox(platform::IDNO);
    window.Command(resources::kCommandQuit);
    Settle();
    ASSERT_EQ(answers_.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers_.MessageBoxes()[0];
    EXPECT_EQ(answers_.Events(), (std::vector<std::string>{"beep", "message box"}));
    EXPECT_EQ(shown.owner, &window);
    EXPECT_EQ(Utf8(shown.text), "キランデルを終了します.\nよろしいですか?");
    EXPECT_EQ(Utf8(shown.caption), "キランデル");
    EXPECT_EQ(shown.type, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(destroyed.count(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Tick().IsActive());
    EXPECT_EQ(FileText(), file);
}

TEST_F(MenuCommands, QuitAnsweredYesClosesFromTheEventLoopAndSavesThePosition) {
    ClockWindow& window = Start();
    window.Settings().xStart = 0;
    window.Settings().yStart = 0;
    window.PlaceWindow(40, 30, 0, 0, false);
    Settle();
    QSignalSpy destroyed(&window, &ClockWindow::Destroyed);
    answers_.AnswerMessageBox(platform::IDYES);
    window.Command(resources::kCommandQuit);
    EXPECT_EQ(destroyed.count(), 0) << "posted, like WM_CLOSE";
    Settle();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_FALSE(window.isVisible());
    ClockSettings saved;
    LoadSettings(file_, saved);
    EXPECT_EQ(saved.xStart, window.Settings().xStart);
    EXPECT_EQ(saved.yStart, window.Settings().yStart);
    EXPECT_EQ(QPoint(saved.xStart, saved.yStart), window.pos());
}

// The user asked to quit and is there to read why the position was not saved; the close still ends
// the program. An oversized file was said to be left alone at the start and is not said again.
TEST_F(MenuCommands, QuitSaysAPositionThatCannotBeSavedOnceThenEnds) {
    const struct {
        const char* name;
        bool oversized;
        bool warned;
    } cases[] = {
        {"read-only settings file", false, true},
        {"oversized settings file, said at the start", true, false},
    };
    const std::string original = FileText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(original);
        if (c.oversized) {
            std::filesystem::resize_file(file_, kSettingsFileMaxBytes + 1);
            answers_.AnswerMessageBox(platform::IDOK);
        }
        ClockWindow& window = Start();
        window.PlaceWindow(40, 30, 0, 0, false);
        Settle();
        if (!c.oversized) {
            std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
        }
        const std::string before = FileText();
        const std::size_t boxes = answers_.MessageBoxes().size();
        QSignalSpy destroyed(&window, &ClockWindow::Destroyed);
        answers_.AnswerMessageBox(platform::IDYES);
        if (c.warned) {
            answers_.AnswerMessageBox(platform::IDOK);
        }
        window.Command(resources::kCommandQuit);
        Settle();

        EXPECT_EQ(destroyed.count(), 1) << "the close still ends the program";
        EXPECT_FALSE(window.Tick().IsActive());
        EXPECT_EQ(FileText(), before);
        ASSERT_EQ(answers_.MessageBoxes().size(), boxes + (c.warned ? 2 : 1));
        if (c.warned) {
            const platform::MessageBoxShown& shown = answers_.MessageBoxes().back();
            EXPECT_EQ(shown.owner, &window);
            EXPECT_EQ(Utf8(shown.caption), "キランデル");
            EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
            EXPECT_EQ(Utf8(shown.text), "設定を保存できませんでした.\n" + file_.string() +
                                            "\n書き込みの権限がありません" +
                                            "\n変更はキランデルを終了するまで有効です.");
        }
        std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
    }
}

TEST_F(MenuCommands, CityCommandShowsThatCityAtOnceAndWritesNothing) {
    ClockWindow& window = Start();
    for (std::size_t i = 3; i < kCityCount; ++i) {
        window.Settings().CityTable[i] = window.Settings().CityTable[1];
        window.Settings().CityTable[i].Abbreviation = "C" + std::to_string(i);
        window.Settings().CityTable[i].GmtOffset = static_cast<std::int16_t>(60 * (i - 3));
    }
    const std::string file = FileText();
    struct Case {
        int id;
        const char* shown;
    };
    const Case cases[] = {
        {111, "1994/03/07(月) 0:15 am [GMT]"},
        {112, "1994/03/06(日) 7:15 pm [EST]"},
        {129, "1994/03/07(月) 4:15 pm [C19]"},
        {110, "1994/03/07(月) 9:15 am [JST]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        window.Command(c.id);
        EXPECT_EQ(window.Settings().CurrentCity, c.id - 110);
        Settle(); // the paint ApplyWindowSettings asked for: no tick needed
        // The colon may blink; the window is measured for the new text either way.
        QString expected = QString::fromUtf8(c.shown);
        if (!window.DrawnText().contains(QLatin1Char(':'))) {
            expected.replace(QLatin1Char(':'), QLatin1Char(' '));
        }
        EXPECT_EQ(window.DrawnText().toStdString(), expected.toStdString());
        EXPECT_EQ(window.width(), QFontMetrics(window.CurrentClockFont()).horizontalAdvance(expected) + 9);
    }
    EXPECT_EQ(FileText(), file);
}

// The city list from the menu: the table changes at once, Cancel writes nothing, OK writes LOCAL.
// Deleting the shown city and cancelling leaves CurrentCity on a free record: the clock, its copy
// and the menu's check mark then go by the local city.
TEST_F(MenuCommands, CityListChangesTheTableInPlaceAndTheClockNeverShowsAFreeRecord) {
    ClockWindow& window = Start();
    window.Command(112); // New York, the last city
    const std::string file = FileText();
    const auto shown = [&window] {
        window.OnTick();
        Settle();
        return QString(window.DrawnText()).replace(QLatin1Char(' '), QLatin1Char(':')).toStdString();
    };
    EXPECT_EQ(shown(), "1994/03/06(日):7:15:pm:[EST]");

    answers_.AnswerDialog([&window](platform::Dialog& list) {
        EXPECT_EQ(list.Owner(), &window);
        QTest::keyClick(&list, Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(&list, Qt::Key_Escape);
    });
    answers_.AnswerMessageBox(platform::IDYES);
    window.Command(resources::kCommandLocal);
    EXPECT_EQ(FileText(), file) << "Cancel writes nothing";
    EXPECT_EQ(CitiesInUse(window.Settings().CityTable), 2u) << "the deletion stays";
    EXPECT_EQ(window.Settings().CurrentCity, 2);
    EXPECT_EQ(shown(), "1994/03/07(月):9:15:am:[JST]");
    QGuiApplication::clipboard()->clear();
    window.Command(resources::kCommandCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "1994/03/07(月) 9:15 am [JST]");
    QMenu menu;
    BuildPopupMenu(menu, window.Settings());
    for (const QAction* action : menu.actions()) {
        EXPECT_EQ(action->isChecked(), MenuCommandId(action) == 110) << action->text().toStdString();
    }

    answers_.AnswerDialog([](platform::Dialog& list) {
        qobject_cast<QListWidget*>(list.Item(kCityList))->setCurrentRow(1);
        QTest::keyClick(&list, Qt::Key_Return);
    });
    window.Command(resources::kCommandLocal);
    EXPECT_EQ(window.Settings().CurrentCity, 1);
    EXPECT_EQ(shown(), "1994/03/07(月):0:15:am:[GMT]");
    ClockSettings stored;
    LoadSettings(file_, stored);
    EXPECT_EQ(stored.CityTable, window.Settings().CityTable);
    EXPECT_NE(FileText().find("CITY2=\n"), std::string::npos) << FileText();
}

// What an input method types into a dialog is stored as the bytes the clock then reads: its wave dash
// U+301C is CP932's 0x8160 in kirandel.ini and "～" on the face.
TEST_F(MenuCommands, TypedTextIsStoredAndShownAsTheSameBytes) {
    ClockWindow& window = Start();
    answers_.AnswerDialog([](platform::Dialog& list) {
        qobject_cast<QListWidget*>(list.Item(kCityList))->setCurrentRow(0);
        QTest::mouseClick(list.Item(kCityChangeButton), Qt::LeftButton);
        QTest::mouseClick(list.Item(platform::IDOK), Qt::LeftButton);
    });
    answers_.AnswerDialog([](platform::Dialog& edit) {
        auto* field = qobject_cast<QLineEdit*>(edit.Item(kCityAbbreviationField));
        field->setFocus();
        field->clear();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("J〜T"));
        QApplication::sendEvent(field, &commit);
        EXPECT_EQ(edit.GetItemText(kCityAbbreviationField, 127), "J\x81\x60T");
        QTest::mouseClick(edit.Item(platform::IDOK), Qt::LeftButton);
    });
    window.Command(resources::kCommandLocal);
    EXPECT_NE(FileText().find("CITY0=" + Sjis("東京") + ",540,0,0,0,0,0,0,0,0,0,J\x81\x60T\n"),
              std::string::npos)
        << FileText();
    window.OnTick();
    Settle();
    EXPECT_TRUE(window.DrawnText().endsWith(QString::fromUtf8("[J～T]"))) << window.DrawnText().toStdString();
}

} // namespace
} // namespace kirandel::testing
