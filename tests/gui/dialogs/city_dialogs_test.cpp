// The city list and the city edit dialog on the offscreen platform: the table changed in place, the
// information lines, the delete and its selection, the edit dialog's heights, spins and checks.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "core/calendar.h"
#include "core/numbers.h"
#include "dialogs/city_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"
#include "resources/dialog_templates.h"
#include "settings/settings_format.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kirandel::testing {
namespace {

namespace p = platform;

// US rule of the 1990s: first Sunday of April to the last Sunday of October.
CityRecord NewYork() {
    // Only the rule fields a test needs are set here. The start and end days and weekdays keep the
    // defaults of CityRecord, and tests that show those fields set them on their own copy.
    CityRecord c;
    c.CityName = Sjis("ニューヨーク");
    // Offsets are signed minutes from GMT: -300 is five hours behind, and the dialogs show it as
    // -05:00.
    c.GmtOffset = -300;
    c.Abbreviation = "EST";
    c.DaylightSaving = 1;
    c.StartMonth = 4;
    // Weeks count from 0, so 0 is the first item of the week list. The last week has its own
    // value, kLastWeek.
    c.StartWeek = 0;
    c.EndMonth = 10;
    c.EndWeek = kLastWeek;
    return c;
}

// Daylight saving from the last Sunday of October to the first Sunday of March, over the new year.
CityRecord Adelaide() {
    // The start month 10 is greater than the end month 3, so January falls inside the period and
    // July outside it. Together with New York this gives a test both answers from either of the
    // two clock values below.
    CityRecord c;
    c.CityName = Sjis("アデレード");
    c.GmtOffset = 570;
    c.Abbreviation = "ACST";
    c.DaylightSaving = 1;
    c.StartMonth = 10;
    c.StartWeek = kLastWeek;
    c.EndMonth = 3;
    c.EndWeek = 0;
    return c;
}

// The abbreviation is the first three bytes of the name, not three characters. That suits ASCII
// names such as "c12", but a Shift-JIS name can be cut in the middle of a character, so a test
// that shows the abbreviation of such a city must set it itself.
CityRecord Named(const std::string& name, std::int16_t offset = 0) {
    CityRecord c;
    c.CityName = name;
    c.GmtOffset = offset;
    c.Abbreviation = name.substr(0, 3);
    return c;
}

// Tables of `count` cities named c0, c1, ...
void FillTable(CityTable& table, std::size_t count) {
    // Records from `count` on are left as they were, so a test can prepare a free record before or
    // after the call. `count` must not exceed kCityCount. The offsets go up an hour for each city:
    // c0 has 0 minutes, c2 has 120.
    for (std::size_t i = 0; i < count; ++i) {
        table[i] = Named("c" + std::to_string(i), static_cast<std::int16_t>(60 * i));
    }
}

// Both times are noon in the middle of a season, far from any changeover, so a city's own offset
// cannot move the result across one.
const TimeValue kJuly1994 = ClockFromDate(1994, 7, 1, 12, 0, 0);
const TimeValue kJanuary1994 = ClockFromDate(1994, 1, 15, 12, 0, 0);

// Fixture for the list dialog, run without a modal loop through the harness. A test fills
// settings_ first and calls Open afterwards, because the list and the first selection are made
// from the table and CurrentCity on opening. The declaration order of the members matters: state_
// is built from context_, and harness_, which is given state_, comes last and so is destroyed
// first.
class CityList : public DialogTest {
protected:
    // The returned reference belongs to the harness and is good only until the next Open or the
    // end of the test.
    p::Dialog& Open() {
        harness_ = std::make_unique<DialogHarness<LocalDialogState>>(resources::LocalDialog, state_,
                                                                     LocalDialogProc);
        harness_->Open();
        return harness_->Dialog();
    }
    DialogHarness<LocalDialogState>& List() { return *harness_; }

    // The names the list shows, UTF-8.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < List().Dialog().GetCount(kCityList); ++i) {
            names.push_back(Utf8(List().Dialog().GetItemString(kCityList, i)));
        }
        return names;
    }
    // The order is fixed as abbreviation, offset, daylight saving; tests pick single lines by
    // index, so Lines()[1] is the offset and Lines()[2] the daylight saving line.
    std::vector<std::string> Lines() {
        p::Dialog& d = List().Dialog();
        return {Utf8(d.GetItemText(kCityAbbreviationLine, 255)), Utf8(d.GetItemText(kCityOffsetLine, 255)),
                Utf8(d.GetItemText(kCityDaylightLine, 255))};
    }
    // A click on a row, as the mouse selects it.
    void Select(int row) {
        // The row is set on the Qt widget, whose change of current row stands in for the mouse. Qt
        // signals only a real change: selecting the row that is already current tells the dialog
        // nothing.
        auto* list = qobject_cast<QListWidget*>(List().Dialog().Item(kCityList));
        list->setCurrentRow(row);
    }
    // Must be called before the click on Delete, since the question is put and answered while that
    // click is still being handled.
    void AnswerDelete(int answer) { answers.AnswerMessageBox(answer); }

    TestDialogContext context_;
    ClockSettings& settings_ = context_.settings;
    LocalDialogState state_{context_.settings, context_.clock};
    std::unique_ptr<DialogHarness<LocalDialogState>> harness_;
};

TEST_F(CityList, ShowsTheNamesInTableOrderAndTheSelectedCitysThreeLines) {
    settings_.CityTable[0] = Named(Sjis("標準時刻"), 540);
    settings_.CityTable[1] = NewYork();
    settings_.CityTable[2] = Adelaide();
    // Record 3 stays free, and the list ends at the first free record, so this city must not
    // appear although its name is set.
    settings_.CityTable[4] = Named("hidden"); // after a free entry
    settings_.CurrentCity = 1;
    struct Case {
        const char* name;
        TimeValue now;
        int row;
        std::vector<std::string> lines;
    };
    // The order of the cases counts. The dialog opens on row 1 and the rows go 0, 1, 2, 1, 2, so
    // each case is a true change of selection. Two neighbours on the same row would raise no
    // selection change, and the lines would still show the earlier clock.
    const Case cases[] = {
        {"local city", kJuly1994, 0, {"都市名の略称：標準", "GMTとの時差：[+09:00]", "サマータイムなし"}},
        // The lines are made afresh at each selection, with daylight saving as it is then.
        {"northern summer",
         kJuly1994,
         1,
         {"都市名の略称：EST", "GMTとの時差：[-05:00]", "サマータイム実施中"}},
        {"southern winter",
         kJuly1994,
         2,
         {"都市名の略称：ACST", "GMTとの時差：[+09:30]", "サマータイムあり"}},
        {"northern winter",
         kJanuary1994,
         1,
         {"都市名の略称：EST", "GMTとの時差：[-05:00]", "サマータイムあり"}},
        {"southern summer",
         kJanuary1994,
         2,
         {"都市名の略称：ACST", "GMTとの時差：[+09:30]", "サマータイム実施中"}},
    };
    // Replaces the three bytes that Named took, which end in the middle of the second character of
    // this name.
    settings_.CityTable[0].Abbreviation = Sjis("標準");
    context_.clock.Set(kJuly1994);
    p::Dialog& dialog = Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{"標準時刻", "ニューヨーク", "アデレード"}));
    EXPECT_EQ(dialog.GetCurSel(kCityList), 1) << "opens on CurrentCity";
    EXPECT_EQ(Lines()[2], "サマータイム実施中");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is moved before the selection, because the daylight saving line is worked out
        // when the row is selected and not when the clock changes.
        context_.clock.Set(c.now);
        Select(c.row);
        EXPECT_EQ(dialog.GetCurSel(kCityList), c.row);
        EXPECT_EQ(Lines(), c.lines);
        // Row 0 is the local city, the one entry that can be changed but not deleted.
        EXPECT_EQ(dialog.IsItemEnabled(kCityDeleteButton), c.row != 0);
        EXPECT_TRUE(dialog.IsItemEnabled(kCityChangeButton));
        EXPECT_TRUE(dialog.IsItemEnabled(kCityAddButton));
    }
    EXPECT_EQ(settings_.CurrentCity, 1) << "only OK sets the shown city";
    // The last case left row 2 selected, which is the index OK is expected to store below.
    EXPECT_TRUE(List().Command(p::IDOK));
    EXPECT_EQ(List().Result(), 1);
    EXPECT_EQ(settings_.CurrentCity, 2);
}

TEST_F(CityList, AddOpensTheEditDialogOnTheFirstFreeRecordAndIsDisabledAtTwenty) {
    FillTable(settings_.CityTable, 19);
    // A record is free when its name is empty, whatever its other fields hold. The 123 minutes are
    // 2 hours and 3 minutes, so the edit dialog opens with +02:03, a value that a cleared record
    // could not show.
    settings_.CityTable[19].GmtOffset = 123; // what a deleted city left
    p::Dialog& dialog = Open();
    EXPECT_TRUE(dialog.IsItemEnabled(kCityAddButton));

    // Cancel leaves the record free and the list as it was.
    answers.AnswerDialog([](p::Dialog& edit) {
        EXPECT_EQ(Utf8(edit.Caption()), "都市情報の追加");
        EXPECT_EQ(edit.GetItemText(kCityOffsetField, 127), "+02:03")
            << "the free record's fields as they are";
        QTest::keyClick(&edit, Qt::Key_Escape);
    });
    // The edit dialog is modal, so Click returns only after the handler queued above has run and
    // closed it. The handler must therefore be queued first.
    List().Click(kCityAddButton);
    EXPECT_EQ(CitiesInUse(settings_.CityTable), 19u);
    EXPECT_EQ(dialog.GetCount(kCityList), 19);
    EXPECT_EQ(dialog.GetCurSel(kCityList), 0);

    // Only the name is entered. The expected 123 minutes in record 19 afterwards show that OK
    // keeps the offset that was already there.
    answers.AnswerDialog([](p::Dialog& edit) {
        edit.SetItemText(kCityNameField, "Twentieth");
        QTest::mouseClick(edit.Item(p::IDOK), Qt::LeftButton);
    });
    List().Click(kCityAddButton);
    EXPECT_EQ(settings_.CityTable[19].CityName, "Twentieth");
    EXPECT_EQ(settings_.CityTable[19].GmtOffset, 123);
    EXPECT_EQ(Names().back(), "Twentieth");
    EXPECT_EQ(dialog.GetCurSel(kCityList), 19) << "the new city is selected";
    EXPECT_EQ(Lines()[1], "GMTとの時差：[+02:03]");
    EXPECT_FALSE(dialog.IsItemEnabled(kCityAddButton));
    // Two edit dialogs and nothing else: neither the Cancel nor the full table brings a beep or a
    // message box.
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"dialog UpdateDialog", "dialog UpdateDialog"}));
}

TEST_F(CityList, ChangeEditsTheSelectedRecordInPlace) {
    FillTable(settings_.CityTable, 3);
    // Opening with row 2 current makes it the selected record without a separate selection step.
    settings_.CurrentCity = 2;
    Open();
    answers.AnswerDialog([](p::Dialog& edit) {
        EXPECT_EQ(Utf8(edit.Caption()), "都市情報の更新");
        EXPECT_EQ(edit.GetItemText(kCityNameField, 63), "c2");
        edit.SetItemText(kCityNameField, "Renamed");
        QTest::mouseClick(edit.Item(p::IDOK), Qt::LeftButton);
    });
    List().Click(kCityChangeButton);
    // The record keeps its index, so the row keeps its place and its selection; only the text of
    // the row is made anew.
    EXPECT_EQ(settings_.CityTable[2].CityName, "Renamed");
    EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c1", "Renamed"}));
    EXPECT_EQ(List().Dialog().GetCurSel(kCityList), 2);
}

// One delete from a table made by FillTable. `deleted` is both the record's index and its row,
// since the table has no gaps.
struct DeleteCase {
    const char* name;
    std::size_t cities;
    int deleted;
    std::vector<std::string> names; // shown after the delete
    // The row expected to be selected afterwards: the same row, now holding the following city, or
    // the row before when the last city was deleted.
    int selected;
};

// Without this googletest would print the bytes of the structure in a failure message; it finds
// the function by argument-dependent lookup, so it must stay in the namespace of DeleteCase.
void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class CityListDelete : public CityList, public ::testing::WithParamInterface<DeleteCase> {};

// Builds the expected list from the original numbering. Cities keep their names when they move
// down, so with 3 cities and 1 deleted the result is c0, c2, and c2 stands in row 1.
std::vector<std::string> NamesWithout(std::size_t count, int deleted) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<int>(i) != deleted) {
            names.push_back("c" + std::to_string(i));
        }
    }
    return names;
}

TEST_P(CityListDelete, AsksThenMovesTheLaterCitiesDown) {
    const DeleteCase& c = GetParam();
    FillTable(settings_.CityTable, c.cities);
    // Makes the dialog open with the city to be deleted selected, as Delete acts on the selection.
    settings_.CurrentCity = static_cast<std::int16_t>(c.deleted);
    p::Dialog& dialog = Open();
    // Add is off only for the full tables of 20 cities; the same button is expected to be on after
    // the delete, which shows that its state is worked out again.
    EXPECT_EQ(dialog.IsItemEnabled(kCityAddButton), c.cities < kCityCount);
    AnswerDelete(p::IDYES);
    List().Click(kCityDeleteButton);
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const p::MessageBoxShown& box = answers.MessageBoxes()[0];
    EXPECT_EQ(Utf8(box.text), "指定の都市を削除します.\nよろしいですか?");
    EXPECT_EQ(Utf8(box.caption), "都市の削除");
    EXPECT_EQ(box.type, p::MB_YESNO | p::MB_ICONQUESTION);
    EXPECT_EQ(box.owner, &dialog);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(dialog.GetCurSel(kCityList), c.selected);
    // The information lines must belong to the city now in the selected row. In the middle case
    // the row number stays 1 while the city changes from c1 to c2, so a check of the row alone
    // would miss stale lines.
    EXPECT_EQ(Utf8(dialog.GetItemText(kCityAbbreviationLine, 255)),
              "都市名の略称：" + c.names[static_cast<std::size_t>(c.selected)].substr(0, 3));
    EXPECT_TRUE(dialog.IsItemEnabled(kCityAddButton)) << "a place is free again";
    EXPECT_EQ(dialog.IsItemEnabled(kCityDeleteButton), c.selected != 0);
    EXPECT_EQ(CitiesInUse(settings_.CityTable), c.cities - 1);
}

// The full table shows the move best. With record 7 deleted, c8 to c19 go from places 8 to 19 to
// places 7 to 18, place 19 becomes free and row 7 shows c8. With record 19 deleted nothing moves
// and the selection goes back to 18.
const DeleteCase kDeleteCases[] = {
    {"LastSelectsTheOneBefore", 3, 2, NamesWithout(3, 2), 1},
    {"MiddleShowsTheFollowingCity", 3, 1, NamesWithout(3, 1), 1},
    {"SecondOfTwoLeavesTheLocalCity", 2, 1, NamesWithout(2, 1), 0},
    {"FromAFullTable", 20, 7, NamesWithout(20, 7), 7},
    {"LastOfAFullTable", 20, 19, NamesWithout(20, 19), 18},
};

INSTANTIATE_TEST_SUITE_P(CityList, CityListDelete, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& c) {
                             // The case name becomes part of the test name, where googletest
                             // allows only letters, digits and underscores and needs each name to
                             // be unique. That is why these names have no blanks, unlike those
                             // given to SCOPED_TRACE.
                             return std::string(c.param.name);
                         });

TEST_F(CityList, NoToTheQuestionChangesNothing) {
    FillTable(settings_.CityTable, 3);
    settings_.CurrentCity = 1;
    // A full copy of the table, so that the comparison after the No covers every field of all the
    // records and not only the names in the list.
    const CityTable before = settings_.CityTable;
    p::Dialog& dialog = Open();
    AnswerDelete(p::IDNO);
    List().Click(kCityDeleteButton);
    // The events are kept in order: the beep comes before the box.
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"beep", "message box"}));
    EXPECT_EQ(settings_.CityTable, before);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c1", "c2"}));
    EXPECT_EQ(dialog.GetCurSel(kCityList), 1);
}

TEST_F(CityList, TheLocalCityCannotBeDeleted) {
    FillTable(settings_.CityTable, 3);
    p::Dialog& dialog = Open();
    EXPECT_FALSE(dialog.IsItemEnabled(kCityDeleteButton));
    // Command delivers the notice straight to the dialog, past the disabled button, so the dialog
    // procedure must hold the rule on its own. No answer is queued for a question here.
    EXPECT_TRUE(List().Command(kCityDeleteButton)); // even when the command comes: no question
    EXPECT_EQ(CitiesInUse(settings_.CityTable), 3u);
}

// The table is changed at once by Delete, while CurrentCity is written only by OK. Cancel after a
// delete can thus leave an index that points past the last city, and the readers of CurrentCity
// have to cope with it.
TEST_F(CityList, CancelAfterADeleteKeepsTheDeletionAndCurrentCity) {
    FillTable(settings_.CityTable, 3);
    settings_.CurrentCity = 2;
    p::Dialog& dialog = Open();
    AnswerDelete(p::IDYES);
    List().Click(kCityDeleteButton);
    // The deleted city was the last, so the selection went from row 2 to row 1. CurrentCity is
    // still 2 at this point, which is now the free place.
    EXPECT_EQ(dialog.GetCurSel(kCityList), 1);
    EXPECT_TRUE(List().Command(p::IDCANCEL));
    EXPECT_EQ(List().Result(), 0);
    EXPECT_EQ(settings_.CurrentCity, 2) << "Cancel leaves the shown city's index";
    EXPECT_EQ(CitiesInUse(settings_.CityTable), 2u) << "and keeps the deletion";
    // The index now names a free record: the clock shows the local city.
    EXPECT_EQ(&ShownCity(settings_.CityTable, settings_.CurrentCity), &settings_.CityTable[0]);
}

TEST_F(CityList, WithNothingSelectedNoRecordIsTouched) {
    FillTable(settings_.CityTable, 2);
    // With two cities, record 5 is free and has no row, so there is nothing for the dialog to
    // select on opening.
    settings_.CurrentCity = 5; // left behind by deletions
    p::Dialog& dialog = Open();
    EXPECT_EQ(dialog.GetCurSel(kCityList), p::LB_ERR);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(dialog.IsItemEnabled(kCityChangeButton));
    EXPECT_FALSE(dialog.IsItemEnabled(kCityDeleteButton));
    EXPECT_TRUE(dialog.IsItemEnabled(kCityAddButton));
    EXPECT_TRUE(List().Command(kCityChangeButton)); // nothing opens
    EXPECT_TRUE(List().Command(kCityDeleteButton)); // nothing is asked
    List().Command(kCityList, p::LBN_SETFOCUS);     // the list's notice reads no selection: still none
    // LB_ERR is kept in the state as the selection. It must never be used as an index into the
    // table, which is what the Change and Delete commands above try out.
    EXPECT_EQ(state_.selected, p::LB_ERR);
    EXPECT_FALSE(dialog.IsItemEnabled(kCityChangeButton));
    EXPECT_TRUE(List().Command(p::IDOK));
    EXPECT_EQ(List().Result(), 1);
    EXPECT_EQ(settings_.CurrentCity, 5) << "OK without a selection leaves the shown city";
}

// With nothing selected (a CurrentCity that deletions and Cancel left on a free record) the keys work
// as on any list: Home and Down select the first city, and the arrows go on from there.
TEST_F(CityList, FromNothingSelectedHomeAndDownSelectTheFirstCity) {
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int selected;
    };
    // The table has three cities, so End reaches row 2. The first Down goes from no row to row 0,
    // not to row 1; only the second moves on. Up also enters at the first row.
    const Case cases[] = {
        {"Home", {Qt::Key_Home}, 0},
        {"Down", {Qt::Key_Down}, 0},
        {"Down twice", {Qt::Key_Down, Qt::Key_Down}, 1},
        {"End", {Qt::Key_End}, 2},
        {"Up", {Qt::Key_Up}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are made again in each round, because the Enter at the end of the round
        // before stored its selection in CurrentCity.
        FillTable(settings_.CityTable, 3);
        settings_.CurrentCity = 5;
        // Capturing the loop variable by reference is sound because RunLocalDialog below runs this
        // handler before the round ends.
        answers.AnswerDialog([&c](p::Dialog& list) {
            Activate(list);
            // An ASSERT inside the lambda leaves only the lambda, not the test; the checks after
            // RunLocalDialog still follow.
            ASSERT_EQ(list.focusWidget(), list.Item(kCityList));
            EXPECT_EQ(list.GetCurSel(kCityList), p::LB_ERR);
            for (const Qt::Key key : c.keys) {
                QTest::keyClick(list.focusWidget(), key);
            }
            EXPECT_EQ(list.GetCurSel(kCityList), c.selected);
            EXPECT_EQ(list.GetItemText(kCityAbbreviationLine, 255),
                      Sjis("都市名の略称：") + "c" + std::to_string(c.selected));
            EXPECT_TRUE(list.IsItemEnabled(kCityChangeButton));
            // Enter acts as OK while the list has the focus, so the dialog returns 1 and the row
            // reached with the keys is stored.
            QTest::keyClick(list.focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(RunLocalDialog(context_.Context()), 1);
        EXPECT_EQ(settings_.CurrentCity, c.selected);
    }
}

TEST_F(CityList, AnEmptyTableOffersOnlyAdd) {
    // The offset alone does not make the record a city; without a name it is free, and being the
    // first record it leaves the list empty.
    settings_.CityTable[0].GmtOffset = 540; // record 0 free: the file had no CITY0
    p::Dialog& dialog = Open();
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(dialog.IsItemEnabled(kCityChangeButton));
    answers.AnswerDialog([](p::Dialog& edit) {
        edit.SetItemText(kCityNameField, "Home");
        QTest::mouseClick(edit.Item(p::IDOK), Qt::LeftButton);
    });
    List().Click(kCityAddButton);
    EXPECT_EQ(Names(), std::vector<std::string>{"Home"});
    EXPECT_EQ(dialog.GetCurSel(kCityList), 0);
    // The added city went into record 0 and is therefore the local city: Delete stays off although
    // a row is selected.
    EXPECT_FALSE(dialog.IsItemEnabled(kCityDeleteButton));
}

TEST_F(CityList, HelpEndsLikeCancelWithItsPage) {
    FillTable(settings_.CityTable, 2);
    settings_.CurrentCity = 0;
    HelpCatcher help;
    Open();
    // Moves the selection away from CurrentCity. If Help ended the dialog as OK does, the index
    // would become 1 and the check below would fail.
    Select(1);
    List().Click(kHelpButton);
    EXPECT_EQ(List().Result(), 0);
    EXPECT_EQ(settings_.CurrentCity, 0);
    ASSERT_EQ(help.opened.size(), 1u);
    EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-105.html")));
}

TEST_F(CityList, HelpAnswersToItsMnemonicInBothDialogsAndADoubleClickOnlySelects) {
    FillTable(settings_.CityTable, 2);
    const CityTable before = settings_.CityTable;
    HelpCatcher help;
    // Handlers are used up in the order in which dialogs open: this one for the list, the next for
    // the edit dialog. The second runs nested inside the first, during the Alt+A, and has ended
    // when that key click returns.
    answers.AnswerDialog([](p::Dialog& list) {
        Activate(list);
        auto* names = qobject_cast<QListWidget*>(list.Item(kCityList));
        // The click goes to the viewport because the rectangle of an item is given in the
        // coordinates of the viewport, not of the list widget.
        QTest::mouseDClick(names->viewport(), Qt::LeftButton, {},
                           names->visualItemRect(names->item(1)).center());
        EXPECT_FALSE(list.Ended()) << "a double click chooses nothing";
        EXPECT_EQ(list.GetCurSel(kCityList), 1);
        QTest::keyClick(&list, Qt::Key_A, Qt::AltModifier);
        EXPECT_FALSE(list.Ended()) << "the edit dialog's help ends only the edit dialog";
        QTest::keyClick(&list, Qt::Key_H, Qt::AltModifier);
    });
    answers.AnswerDialog([](p::Dialog& edit) {
        Activate(edit);
        edit.SetItemText(kCityNameField, "Unsaved");
        QTest::keyClick(&edit, Qt::Key_H, Qt::AltModifier);
    });
    EXPECT_EQ(RunLocalDialog(context_.Context()), 0);
    // The pages come in the order the dialogs ended: the inner edit dialog first, then the list.
    ASSERT_EQ(help.opened.size(), 2u);
    EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-110.html")));
    EXPECT_TRUE(help.opened[1].toLocalFile().endsWith(QStringLiteral("/kirandel-105.html")));
    // The name typed into the edit dialog is gone, since Help leaves it as Cancel does and record
    // 2 stays free.
    EXPECT_EQ(settings_.CityTable, before);
    EXPECT_EQ(settings_.CurrentCity, 0);
}

// The whole road with the keyboard, modally as the menu opens it: Alt+A, the edit dialog typed and
// accepted with Enter, the new city selected, Delete asked and answered, Enter for OK.
TEST_F(CityList, KeyboardAloneAddsAndDeletesACity) {
    FillTable(settings_.CityTable, 1);
    // The answers are used up in this order: this handler, the edit dialog for Alt+A, the edit
    // dialog for Alt+M, then the No to Alt+D. Changing the keys here means changing the queue
    // below to match.
    answers.AnswerDialog([](p::Dialog& list) {
        Activate(list);
        EXPECT_EQ(list.focusWidget(), list.Item(kCityList)) << "the list takes the focus first";
        QTest::keyClick(&list, Qt::Key_A, Qt::AltModifier);
        // The key click above returned only after the whole edit dialog was over, so the new city
        // is already in row 1 and selected.
        EXPECT_EQ(list.GetCurSel(kCityList), 1);
        QTest::keyClick(&list, Qt::Key_M, Qt::AltModifier); // Change, left with Esc
        QTest::keyClick(&list, Qt::Key_D, Qt::AltModifier); // Delete, answered No
        QTest::keyClick(list.focusWidget(), Qt::Key_Up);    // back to the local city
        EXPECT_EQ(list.GetCurSel(kCityList), 0);
        QTest::keyClick(list.focusWidget(), Qt::Key_Down);
        // Enter stores row 1, reached again with Down, so CurrentCity ends as 1 and not as the 0
        // it started with.
        QTest::keyClick(list.focusWidget(), Qt::Key_Return);
    });
    answers.AnswerDialog([](p::Dialog& edit) {
        Activate(edit);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kCityNameField));
        TypeText(edit.Item(kCityNameField), QString::fromUtf8("ベルリン"));
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kCityOffsetField));
        TypeText(edit.Item(kCityOffsetField), QStringLiteral("+01:00"));
        // The typed text has replaced what the field held on entry; had it been added to the old
        // offset, the field would show more than these six characters.
        EXPECT_EQ(edit.GetItemText(kCityOffsetField, 127), "+01:00");
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kCityAbbreviationField)) << "the spin arrows take no Tab";
        TypeText(edit.Item(kCityAbbreviationField), QStringLiteral("CET"));
        QTest::keyClick(edit.focusWidget(), Qt::Key_Return);
    });
    answers.AnswerDialog([](p::Dialog& edit) { QTest::keyClick(edit.focusWidget(), Qt::Key_Escape); });
    answers.AnswerMessageBox(p::IDNO);
    EXPECT_EQ(RunLocalDialog(context_.Context()), 1);
    EXPECT_EQ(Utf8(settings_.CityTable[1].CityName), "ベルリン");
    EXPECT_EQ(settings_.CityTable[1].GmtOffset, 60);
    EXPECT_EQ(settings_.CityTable[1].Abbreviation, "CET");
    EXPECT_EQ(settings_.CurrentCity, 1);
}

// --- UpdateDialog ------------------------------------------------------------------------------------

class CityEdit : public DialogTest {
protected:
    // The dialog gets the address of the record and OK writes through it, so the record must live
    // as long as the dialog is used. A second Open replaces the harness, which ends the life of
    // the dialog returned before; state_ is shared by all the dialogs a test opens.
    p::Dialog& Open(CityRecord& record) {
        harness_ = std::make_unique<DialogHarness<UpdateDialogState>>(resources::UpdateDialog, state_,
                                                                      UpdateDialogProc);
        harness_->Open(&record);
        return harness_->Dialog();
    }
    DialogHarness<UpdateDialogState>& Edit() { return *harness_; }
    int Height() { return Edit().Dialog().height(); }
    QPoint Place() { return Edit().Dialog().pos(); }
    // Returns the bytes as the dialog holds them, in Shift-JIS. Text that is not ASCII needs Utf8
    // around it before it is compared with a literal.
    std::string Text(int id) { return Edit().Dialog().GetItemText(id, 127); }

    // Owned by the fixture and not by the dialog, so tests can still read the working copy after
    // the dialog has ended.
    UpdateDialogState state_;
    std::unique_ptr<DialogHarness<UpdateDialogState>> harness_;
};

TEST_F(CityEdit, HalfHeightWithoutDaylightSavingFullWithItAtTheSamePlace) {
    CityRecord plain = Named("Plain");
    p::Dialog& dialog = Open(plain);
    // The template measures 220 by 168 dialog units. The pixel height depends on the font's base
    // units, so it is worked out here with the dialog's own units and not written as a number.
    const int full = p::MapDialogRect({0, 0, 220, 168}, dialog.BaseUnits()).bottom;
    EXPECT_EQ(state_.fullHeight, full);
    EXPECT_EQ(Height(), full / 2);
    const QPoint place = Place();
    // The box acts at once: the height and the working copy change with the click, and the record
    // waits for OK.
    Edit().Click(kCityDaylightBox);
    EXPECT_EQ(Height(), full);
    EXPECT_EQ(Place(), place);
    EXPECT_EQ(state_.copy.DaylightSaving, 1);
    Edit().Click(kCityDaylightBox);
    EXPECT_EQ(Height(), full / 2);
    EXPECT_EQ(Place(), place);
    EXPECT_EQ(dialog.width(), state_.fullWidth);

    CityRecord summer = NewYork();
    // `dialog` is gone from here on. `full` still holds, because the new dialog comes from the
    // same template.
    p::Dialog& second = Open(summer);
    EXPECT_EQ(second.height(), full);
    EXPECT_TRUE(second.IsDlgButtonChecked(kCityDaylightBox));
}

TEST_F(CityEdit, OpensWithTheRecordsFieldsAndTheNameSelected) {
    CityRecord city = NewYork();
    // The start and end fields get different values, so a mix-up of the two sides would show. Day
    // 0 must appear as "0" and not as an empty field, and weekdays count from Sunday as 0: 6 is
    // Saturday, 1 is Monday.
    city.StartDay = 0;
    city.EndDay = 31;
    city.StartWeekday = 6;
    city.EndWeekday = 1;
    p::Dialog& dialog = Open(city);
    EXPECT_EQ(Utf8(dialog.Caption()), "都市情報の更新");
    EXPECT_EQ(Utf8(Text(kCityNameField)), "ニューヨーク");
    EXPECT_EQ(Text(kCityOffsetField), "-05:00");
    EXPECT_EQ(Text(kCityAbbreviationField), "EST");
    EXPECT_EQ(Text(kStartMonthField), "4");
    EXPECT_EQ(Text(kEndMonthField), "10");
    EXPECT_EQ(Text(kStartDayField), "0");
    EXPECT_EQ(Text(kEndDayField), "31");
    EXPECT_EQ(Utf8(dialog.GetItemString(kStartWeekList, dialog.GetCurSel(kStartWeekList))), "第１週");
    EXPECT_EQ(Utf8(dialog.GetItemString(kEndWeekList, dialog.GetCurSel(kEndWeekList))), "最後の週");
    EXPECT_EQ(Utf8(dialog.GetItemString(kStartWeekdayList, dialog.GetCurSel(kStartWeekdayList))), "土曜日");
    EXPECT_EQ(Utf8(dialog.GetItemString(kEndWeekdayList, dialog.GetCurSel(kEndWeekdayList))), "月曜日");
    EXPECT_EQ(dialog.GetCount(kStartWeekList), 5);
    EXPECT_EQ(dialog.GetCount(kEndWeekdayList), 7);
    auto* name = qobject_cast<QLineEdit*>(dialog.Item(kCityNameField));
    EXPECT_EQ(dialog.focusWidget(), name);
    EXPECT_EQ(name->selectedText(), name->text());
    EXPECT_EQ(state_.copy, city) << "the working copy starts as the record";
}

struct SpinCase {
    const char* name;
    int bar;
    const char* typed; // into the bar's field first; null to spin the record's value
    unsigned code;
    const char* shown;
};

void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

class CityEditSpin : public CityEdit, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(CityEditSpin, ArrowsStepTheFieldWithinItsLimits) {
    const SpinCase& c = GetParam();
    CityRecord city = NewYork();
    // The values stand at their limits where a case needs it: months 12 and 0, days 31 and 0. The
    // cases with nothing typed start from these, and the offset from 540 minutes, +09:00.
    city.GmtOffset = 540;
    city.StartMonth = 12;
    city.EndMonth = 0;
    city.StartDay = 31;
    city.EndDay = 0;
    const CityRecord before = city;
    p::Dialog& dialog = Open(city);
    // Relies on the control ids: the field beside a spin bar has the id just below the bar's own.
    const int field = c.bar - 1;
    if (c.typed != nullptr) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.Item(field));
        // The field is emptied and typed into key by key, as a user would, so that the dialog
        // takes the number in before the arrow is used.
        edit->clear();
        TypeText(edit, QString::fromLatin1(c.typed));
    }
    // Read before the scroll, because a code that is no arrow must leave the focus where it was.
    QWidget* focus = dialog.focusWidget();
    Edit().Scroll(c.bar, c.code);
    EXPECT_EQ(Text(field), c.shown);
    const bool acts = c.code == p::SB_LINEUP || c.code == p::SB_LINEDOWN;
    EXPECT_EQ(dialog.focusWidget(), acts ? dialog.Item(field) : focus)
        << "an arrow gives its field the focus";
    // Picks the member of the working copy that belongs to the field. The last branch stands for
    // kEndDayField, the one field left, so a new kind of spin needs its own branch here.
    const std::int16_t value = field == kCityOffsetField   ? state_.copy.GmtOffset
                               : field == kStartMonthField ? state_.copy.StartMonth
                               : field == kEndMonthField   ? state_.copy.EndMonth
                               : field == kStartDayField   ? state_.copy.StartDay
                                                           : state_.copy.EndDay;
    if (field == kCityOffsetField) {
        EXPECT_EQ(FormatHourMinute(value), c.shown);
    } else {
        // The dialog shows these numbers without a sign, so the signed member is converted before
        // the comparison: -2 reads as 65534.
        EXPECT_EQ(std::to_string(static_cast<std::uint16_t>(value)), c.shown);
    }
    EXPECT_EQ(city, before) << "the record is not touched";
}

// Up adds a step and cuts the result to the upper limit: +23:50 and 15 minutes would be 24:05 and
// becomes +24:00. For months and days Down only stops at 0 and does not cut from above, so a typed
// 20 goes to 19. A typed -1 counts as 65535 without sign: Down gives 65534, while Up ends at 12.
const SpinCase kSpinCases[] = {
    {"OffsetUp", kCityOffsetSpin, nullptr, p::SB_LINEUP, "+09:15"},
    {"OffsetDown", kCityOffsetSpin, nullptr, p::SB_LINEDOWN, "+08:45"},
    {"OffsetUpToTheLimit", kCityOffsetSpin, "+23:50", p::SB_LINEUP, "+24:00"},
    {"OffsetStaysAtTheLowerLimit", kCityOffsetSpin, "-24:00", p::SB_LINEDOWN, "-24:00"},
    {"TypedOffsetBeyondTheLimitComesBack", kCityOffsetSpin, "+25:00", p::SB_LINEUP, "+24:00"},
    {"OffsetNotRoundedToFifteen", kCityOffsetSpin, "+05:31", p::SB_LINEDOWN, "+05:16"},
    {"OffsetOtherCodeDoesNothing", kCityOffsetSpin, nullptr, p::SB_ENDSCROLL, "+09:00"},
    {"MonthStaysAtTwelve", kStartMonthSpin, nullptr, p::SB_LINEUP, "12"},
    {"MonthZeroStaysZero", kEndMonthSpin, nullptr, p::SB_LINEDOWN, "0"},
    {"MonthZeroUp", kEndMonthSpin, nullptr, p::SB_LINEUP, "1"},
    {"TypedMonthTwentyUp", kStartMonthSpin, "20", p::SB_LINEUP, "12"},
    {"TypedMonthTwentyDown", kStartMonthSpin, "20", p::SB_LINEDOWN, "19"},
    {"TypedNegativeMonthIsLargeWithoutSign", kEndMonthSpin, "-1", p::SB_LINEDOWN, "65534"},
    {"TypedNegativeMonthUpComesToTheLimit", kEndMonthSpin, "-1", p::SB_LINEUP, "12"},
    {"DayStaysAtThirtyOne", kStartDaySpin, nullptr, p::SB_LINEUP, "31"},
    {"DayDown", kStartDaySpin, nullptr, p::SB_LINEDOWN, "30"},
    {"DayZeroStaysZero", kEndDaySpin, nullptr, p::SB_LINEDOWN, "0"},
    {"TypedDayFortyUp", kEndDaySpin, "40", p::SB_LINEUP, "31"},
};

INSTANTIATE_TEST_SUITE_P(CityEdit, CityEditSpin, ::testing::ValuesIn(kSpinCases),
                         [](const ::testing::TestParamInfo<SpinCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(CityEdit, TheArrowsAreClickedAsTheMouseClicksThem) {
    CityRecord city = Named("Spun", 540);
    p::Dialog& dialog = Open(city);
    QWidget* arrows = dialog.Item(kCityOffsetSpin);
    // Both arrows are one widget, split by height: a point near the top is the up arrow, one near
    // the bottom the down arrow. From 540 the clicks give 555, then 540 and 525, which is +08:45.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
    EXPECT_EQ(Text(kCityOffsetField), "+09:15");
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, arrows->height() - 2));
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, arrows->height() - 2));
    EXPECT_EQ(Text(kCityOffsetField), "+08:45");
    EXPECT_EQ(state_.copy.GmtOffset, 525);
}

TEST_F(CityEdit, OkRefusesAnEmptyNameAndMissingMonthsWithTheFocusOnTheField) {
    struct Case {
        const char* name;
        const char* cityName;
        bool daylightSaving;
        const char* startMonth;
        const char* endMonth;
        const char* message; // null: accepted
        int focus;
    };
    // The name is checked before the months, so the second case brings the name message though its
    // months are 0 as well. Either missing month puts the focus on the start month, even when it
    // is the end month that is 0.
    const Case cases[] = {
        {"empty name", "", false, "3", "10", "都市名を入力してください.", kCityNameField},
        {"empty name before the months", "", true, "0", "0", "都市名を入力してください.", kCityNameField},
        {"no end month", "X", true, "3", "0", "サマータイムの指定月を入力してください.", kStartMonthField},
        {"no start month", "X", true, "0", "10", "サマータイムの指定月を入力してください.", kStartMonthField},
        {"months unchecked without daylight saving", "X", false, "0", "0", nullptr, 0},
        {"accepted", "X", true, "3", "10", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityRecord free; // Add on a free record
        // A value other than the default, to show that OK carries the offset of a free record
        // through unchanged.
        free.GmtOffset = 60;
        p::Dialog& dialog = Open(free);
        dialog.SetItemText(kCityNameField, c.cityName);
        dialog.CheckDlgButton(kCityDaylightBox, c.daylightSaving);
        dialog.SetItemText(kStartMonthField, c.startMonth);
        dialog.SetItemText(kEndMonthField, c.endMonth);
        if (c.message != nullptr) {
            answers.AnswerMessageBox(p::IDOK);
        }
        // The boxes add up over all the rounds, so each round compares with the count taken just
        // before its own click.
        const std::size_t boxes = answers.MessageBoxes().size();
        Edit().Click(p::IDOK);
        if (c.message == nullptr) {
            EXPECT_EQ(Edit().Result(), 1);
            EXPECT_EQ(free.CityName, "X");
            EXPECT_EQ(free.GmtOffset, 60);
            EXPECT_EQ(free.DaylightSaving, c.daylightSaving ? 1 : 0);
            continue;
        }
        EXPECT_FALSE(Edit().Ended());
        ASSERT_EQ(answers.MessageBoxes().size(), boxes + 1);
        const p::MessageBoxShown& box = answers.MessageBoxes().back();
        EXPECT_EQ(Utf8(box.text), c.message);
        // The caption says add and not update because the record was free when the dialog opened.
        EXPECT_EQ(Utf8(box.caption), "都市情報の追加");
        EXPECT_EQ(box.type, p::MB_OK | p::MB_ICONEXCLAMATION);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(c.focus));
        EXPECT_TRUE(free.CityName.empty()) << "the record is untouched";
        EXPECT_EQ(state_.copy.CityName, c.cityName) << "the working copy holds what was read";
    }
}

// What OK keeps of the name and the abbreviation is what the file gives back, and the dialog shows it
// so the next time; the other fields of the line stay in their places. A name that would come back
// empty is refused as the empty one is.
TEST_F(CityEdit, WhatOkStoresReadsBackFromTheFileAsTheDialogShowsIt) {
    struct Case {
        const char* name;
        const char* typedName;
        const char* typedAbbreviation;
        const char* storedName; // null: refused
        const char* storedAbbreviation;
    };
    // Blanks around the text go, and so does one enclosing pair of quotes of either kind; a lone
    // quote or an apostrophe inside stays. The name is judged after this: two quotes, or quotes
    // around a blank, leave nothing and are refused. An abbreviation may end up empty.
    const Case cases[] = {
        {"plain", "Paris", "CET", "Paris", "CET"},
        {"blanks around", "  New York  ", " EST ", "New York", "EST"},
        {"quoted", "'Nice'", "\"X\"", "Nice", "X"},
        {"lone quotes", "'", "'", "'", "'"},
        {"an apostrophe", "It's", "I'S", "It's", "I'S"},
        {"an abbreviation of blanks", "Rome", "   ", "Rome", ""},
        {"a name of blanks", "   ", "X", nullptr, nullptr},
        {"a pair of quotes", "''", "X", nullptr, nullptr},
        {"a blank in quotes", "\" \"", "X", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockSettings settings;
        // A reference into the table, so what OK writes is in `settings` when they are turned into
        // file entries below.
        CityRecord& city = settings.CityTable[1];
        city = NewYork();
        city.DaylightSaving = 0; // the rule fields hidden, and kept
        const CityRecord before = city;
        p::Dialog& dialog = Open(city);
        Retype(dialog, kCityNameField, c.typedName);
        Retype(dialog, kCityAbbreviationField, c.typedAbbreviation);
        if (c.storedName == nullptr) {
            answers.AnswerMessageBox(p::IDOK);
            Edit().Click(p::IDOK);
            EXPECT_FALSE(Edit().Ended());
            ASSERT_FALSE(answers.MessageBoxes().empty());
            EXPECT_EQ(Utf8(answers.MessageBoxes().back().text), "都市名を入力してください.");
            EXPECT_EQ(dialog.focusWidget(), dialog.Item(kCityNameField));
            // Compares the whole record: a refused name must not let the abbreviation through
            // either.
            EXPECT_EQ(city, before);
            continue;
        }
        Edit().Click(p::IDOK);
        ASSERT_EQ(Edit().Result(), 1);
        // Built from the record as it was, with just two fields replaced, so the comparison also
        // proves that the hidden rule fields came through OK unchanged.
        CityRecord expected = before;
        expected.CityName = c.storedName;
        expected.Abbreviation = c.storedAbbreviation;
        EXPECT_EQ(city, expected);

        ClockSettings back;
        // The full way through the file without a disk: the local group is written into an empty
        // profile text, and that is parsed into fresh settings.
        ReadSettings(Profile(WithSettingsWrites({}, GroupWrites(SettingsGroup::Local, settings))), back);
        EXPECT_EQ(back.CityTable, settings.CityTable) << FormatCityLine(city);
        // Opens on the record as read back, and `dialog` is no longer valid. The OK that follows
        // must change nothing, which shows that storing a name a second time strips no more from
        // it.
        Open(back.CityTable[1]);
        EXPECT_EQ(Text(kCityNameField), c.storedName);
        EXPECT_EQ(Text(kCityAbbreviationField), c.storedAbbreviation);
        Edit().Click(p::IDOK);
        EXPECT_EQ(back.CityTable[1], expected) << "a second OK keeps it";
    }
}

TEST_F(CityEdit, HiddenRuleFieldsAreKeptThroughOk) {
    CityRecord city = NewYork();
    city.DaylightSaving = 0;
    city.StartDay = 15;
    city.EndWeekday = 3;
    city.StartWeek = 7; // hand-edited: no item of the list, shown as none and kept
    p::Dialog& dialog = Open(city);
    EXPECT_EQ(dialog.height(), state_.fullHeight / 2);
    // The list has five items, so week 7 selects none. OK must then keep the 7 and not store the
    // CB_ERR of the empty selection; the comparison of the whole record below depends on it.
    EXPECT_EQ(dialog.GetCurSel(kStartWeekList), p::CB_ERR);
    const CityRecord before = city;
    Edit().Click(p::IDOK);
    EXPECT_EQ(Edit().Result(), 1);
    EXPECT_EQ(city, before);
}

TEST_F(CityEdit, CancelAndHelpLeaveTheRecordUntouched) {
    // The cast gives both elements of the braced list the type int, without which the type of the
    // list could not be deduced.
    for (const int button : {static_cast<int>(p::IDCANCEL), kHelpButton}) {
        SCOPED_TRACE(button);
        // A new catcher for each button, so the number of opened pages starts from 0 in each
        // round.
        HelpCatcher help;
        CityRecord city = NewYork();
        const CityRecord before = city;
        p::Dialog& dialog = Open(city);
        dialog.SetItemText(kCityNameField, "Changed");
        dialog.SetItemText(kCityOffsetField, "+01:00");
        dialog.SetItemText(kStartMonthField, "5");
        Edit().Click(button);
        EXPECT_EQ(Edit().Result(), 0);
        EXPECT_EQ(city, before);
        // Read after the dialog has ended. The edits did reach the working copy, so the untouched
        // record is due to the way the dialog was left and not to edits that went unnoticed.
        EXPECT_EQ(state_.copy.GmtOffset, 60) << "the working copy followed the offset";
        EXPECT_EQ(state_.copy.StartMonth, 5);
        EXPECT_EQ(help.opened.size(), button == kHelpButton ? 1u : 0u);
        if (!help.opened.empty()) {
            EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-110.html")));
        }
    }
}

TEST_F(CityEdit, NoCommaReachesTheNameOrTheAbbreviation) {
    CityRecord city;
    p::Dialog& dialog = Open(city);
    for (const int id : {kCityNameField, kCityAbbreviationField}) {
        SCOPED_TRACE(id);
        auto* edit = qobject_cast<QLineEdit*>(dialog.Item(id));
        edit->clear();
        // Typing and pasting are tried one after the other because a paste brings its text in one
        // piece and not key by key. The cursor is after AB, so the C without its commas is added
        // at the end.
        TypeText(edit, QStringLiteral("A,B"));
        EXPECT_EQ(edit->text(), QStringLiteral("AB"));
        QApplication::clipboard()->setText(QStringLiteral(",C,"));
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("ABC"));
    }
    // The loop left ABC in this field, with the cursor at the end.
    auto* name = qobject_cast<QLineEdit*>(dialog.Item(kCityNameField));
    TypeText(name, QString::fromUtf8("，")); // the full-width comma is text like any other
    EXPECT_EQ(name->text(), QString::fromUtf8("ABC，"));
}

TEST_F(CityEdit, TheFieldsTakeAtMostTheirBytes) {
    CityRecord city;
    p::Dialog& dialog = Open(city);
    // The limits count Shift-JIS bytes: 70 letters stop at 60. The five characters of the
    // abbreviation need two bytes each, ten in all, so the fifth would pass the limit of 8 and is
    // left out whole.
    TypeText(dialog.Item(kCityNameField), QString(70, QLatin1Char('n')));
    TypeText(dialog.Item(kCityAbbreviationField), QString::fromUtf8("日本標準時"));
    EXPECT_EQ(Text(kCityNameField).size(), 60u);
    EXPECT_EQ(Utf8(Text(kCityAbbreviationField)), "日本標準") << "8 bytes, whole characters";
}

TEST_F(CityEdit, TheDaylightSavingBoxAnswersToItsMnemonic) {
    // The name is needed for the Enter at the end, since OK refuses a record without one. The
    // months typed on the way are needed for the same reason once daylight saving is on.
    CityRecord city = Named("Plain");
    answers.AnswerDialog([this](p::Dialog& edit) {
        Activate(edit);
        EXPECT_EQ(edit.height(), state_.fullHeight / 2) << "opened before the frame came";
        QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(edit.IsDlgButtonChecked(kCityDaylightBox));
        EXPECT_EQ(edit.height(), state_.fullHeight) << "the whole template inside the frame";
        // What the window frame adds to the height. It can be measured only here, on a dialog that
        // is really shown.
        const int frame = edit.frameGeometry().height() - edit.height();
        QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
        // Once there is a frame, the window is halved and not its inside. With an inside of 300
        // and a frame of 20, the window becomes 160 high, which leaves 140 inside and not 150.
        EXPECT_EQ(edit.frameGeometry().height(), (state_.fullHeight + frame) / 2) << "half the window";
        // The third press turns daylight saving on again, which the rule fields need for the steps
        // that follow.
        QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kCityDaylightBox));
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kStartMonthField)) << "the rule fields follow in order";
        TypeText(edit.focusWidget(), QStringLiteral("3"));
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kEndMonthField));
        TypeText(edit.focusWidget(), QStringLiteral("10"));
        // Three Tabs lead from the end month to the first week list; the two stops between them
        // are passed without being changed.
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        QTest::keyClick(edit.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(edit.focusWidget(), edit.Item(kStartWeekList));
        QTest::keyClick(edit.focusWidget(), Qt::Key_End); // the last week
        QTest::keyClick(edit.focusWidget(), Qt::Key_Return);
    });
    // Runs the real modal loop and not the harness, so the handler must be queued before this
    // call, which returns only when the handler's Enter has ended the dialog.
    EXPECT_EQ(p::RunDialog(resources::UpdateDialog, nullptr, state_, UpdateDialogProc, &city), 1);
    EXPECT_EQ(city.DaylightSaving, 1);
    EXPECT_EQ(city.StartMonth, 3);
    EXPECT_EQ(city.EndMonth, 10);
    EXPECT_EQ(city.StartWeek, kLastWeek);
}

} // namespace
} // namespace kirandel::testing
