// Typing into edit fields: byte limits, refused characters, fields that do not scroll sideways.
#include "tests/gui/dialog_test_support.h"

#include "tests/support/sjis.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <array>

namespace kirandel::testing {
namespace {

using platform::ControlTemplate;
using platform::Dialog;
using K = platform::ControlKind;

// The kAutoHScroll flag lets a field take more text than its width shows; field 31 leaves it out.
constexpr std::uint32_t kScrolling = platform::kBorder | platform::kAutoHScroll | platform::kTabStop;

// One field for each behaviour: 30 is bounded by its byte limit, 31 by its width, and 32 has its
// edit field inside a combo box.
constexpr std::array kControls{
    ControlTemplate{1, K::DefPushButton, platform::kTabStop, "OK", {120, 6, 42, 14}, {}},
    ControlTemplate{30, K::Edit, kScrolling, "", {8, 6, 100, 12}, {}},
    // Without sideways scrolling, as the chime dialog's minute field.
    ControlTemplate{31, K::Edit, platform::kBorder | platform::kTabStop, "", {8, 24, 23, 11}, {}},
    ControlTemplate{32, K::ComboBox, platform::kTabStop, "", {8, 40, 100, 50}, {}},
};
constexpr platform::DialogTemplate kTypingDialog{"TypingDialog",  "入力", 170,      60,
                                                 "ＭＳ ゴシック", 10,     kControls};

// A combo box holds its QLineEdit as a child, while a plain field is the QLineEdit itself and is
// reached by the cast. For another kind of control the result is null, and the callers use it
// unchecked, so pass only ids 30 to 32.
QLineEdit* Edit(Dialog& dialog, int id) {
    return dialog.Item(id)->findChild<QLineEdit*>() != nullptr ? dialog.Item(id)->findChild<QLineEdit*>()
                                                               : qobject_cast<QLineEdit*>(dialog.Item(id));
}

// Opens the typing dialog, types `typed` into field `id` after `prepare`, returns the field's text.
struct TypingCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int id;
    // Counted in CP932 bytes, not in characters.
    std::size_t limit;
    // Characters refused besides those without a CP932 form; empty adds none.
    const char* refused;
    const char* typed; // UTF-8
    const char* kept;  // UTF-8
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TypingCase;
// otherwise a failure prints the bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

class Typing : public DialogTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, KeepsWhatTheFieldCanHold) {
    const TypingCase& c = GetParam();
    answers.AnswerDialog([&c](Dialog& dialog) {
        // Limit and refused characters are set before the typing, as they act on what is typed and
        // not on text already there.
        dialog.LimitText(c.id, c.limit);
        dialog.RefuseCharacters(c.id, c.refused);
        QLineEdit* edit = Edit(dialog, c.id);
        edit->setFocus();
        TypeText(edit, QString::fromUtf8(c.typed));
        // The 1000 is far above every limit in the cases, so the read itself cuts nothing.
        EXPECT_EQ(Utf8(dialog.GetItemText(c.id, 1000)), c.kept);
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTypingDialog, nullptr, RecordingProc{}.Proc());
}

// With a limit of 5, two kanji make 4 bytes and a third would make 6, so it is dropped. Four
// half-width kana are 4 bytes, leaving room for "1" but not "2". Cases with a limit of 60 never
// reach it, so what they lose was refused for the character alone.
INSTANTIATE_TEST_SUITE_P(
    Fields, Typing,
    ::testing::Values(TypingCase{"LatinUpToTheLimit", 30, 6, "", "abcdefgh", "abcdef"},
                      // A double-byte character that would pass the limit is refused whole.
                      TypingCase{"JapaneseCountsTwoBytes", 30, 5, "", "日本語", "日本"},
                      TypingCase{"HalfWidthKanaCountsOne", 30, 5, "", "ｱﾗｰﾑ12", "ｱﾗｰﾑ1"},
                      TypingCase{"NoCp932FormRefused", 30, 60, "", "aé€😀b", "ab"},
                      // An input method's JIS forms are held as their CP932 look-alikes.
                      TypingCase{"InputMethodFormsHeldAsLookAlikes", 30, 60, "", "〜−‖", "～－∥"},
                      TypingCase{"CommaRefusedWhereStoredInALine", 30, 60, ",", "東京,JST", "東京JST"},
                      TypingCase{"CommaTakenElsewhere", 30, 60, "", "a,b", "a,b"},
                      TypingCase{"ComboEditFieldLimited", 32, 4, "", "Gothic", "Goth"}),
    [](const ::testing::TestParamInfo<TypingCase>& p) { return std::string(p.param.name); });

using EditField = DialogTest;

TEST_F(EditField, PastingCutsToTheLimitAndTellsTheFieldIsFull) {
    RecordingProc proc;
    answers.AnswerDialog([&proc](Dialog& dialog) {
        dialog.LimitText(30, 6);
        QApplication::clipboard()->setText(QString::fromUtf8("12345678"));
        QLineEdit* edit = Edit(dialog, 30);
        edit->setFocus();
        // A paste that is too long is cut, not refused as a whole: of 8 digits the first 6 stay.
        // The X typed next then finds the field full.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog.GetItemText(30, 100), "123456");
        QTest::keyClick(edit, Qt::Key_X);
        EXPECT_EQ(dialog.GetItemText(30, 100), "123456");
        QCoreApplication::processEvents(); // the full-field notice is queued
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 30, platform::EN_MAXTEXT));
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 30, platform::EN_CHANGE));
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTypingDialog, nullptr, proc.Proc());
}

TEST_F(EditField, TextFromAnInputMethodIsHeldToTheLimitToo) {
    answers.AnswerDialog([](Dialog& dialog) {
        dialog.LimitText(30, 5);
        QLineEdit* edit = Edit(dialog, 30);
        edit->setFocus();
        // A commit from an input method brings its whole text in one event without key presses, so
        // a limit kept only on keys would miss it. Of the 6 bytes, the 4 of the first two
        // characters fit in 5.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("日本語"));
        QApplication::sendEvent(edit, &commit);
        EXPECT_EQ(Utf8(dialog.GetItemText(30, 100)), "日本");
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTypingDialog, nullptr, RecordingProc{}.Proc());
}

TEST_F(EditField, AProgramTextBeyondTheLimitStaysAndCanBeShortened) {
    answers.AnswerDialog([](Dialog& dialog) {
        dialog.LimitText(30, 4);
        // These 19 characters go far past the limit of 4, which holds for the user's input and not
        // for the program's.
        dialog.SetItemText(30, "C:\\WINDOWS\\TADA.WAV");
        EXPECT_EQ(dialog.GetItemText(30, 200), "C:\\WINDOWS\\TADA.WAV");
        QLineEdit* edit = Edit(dialog, 30);
        edit->setFocus();
        // A text set by the program leaves the cursor at its start, where Backspace would have
        // nothing to delete.
        edit->end(false);
        // The 18 characters left are still over the limit, so a change that shortens the text has
        // to be let through. The V after it would lengthen the text and is refused.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(dialog.GetItemText(30, 200), "C:\\WINDOWS\\TADA.WA");
        QTest::keyClick(edit, Qt::Key_V);
        EXPECT_EQ(dialog.GetItemText(30, 200), "C:\\WINDOWS\\TADA.WA");
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTypingDialog, nullptr, RecordingProc{}.Proc());
}

// No LimitText is called, so the width alone stops the typing. How many digits fit depends on the
// font, so the checks only ask for at least one, fewer than the 20 typed, and a text no wider than
// the field in its own font.
TEST_F(EditField, WithoutSidewaysScrollingTypingStopsAtTheFieldsWidth) {
    answers.AnswerDialog([](Dialog& dialog) {
        QLineEdit* edit = Edit(dialog, 31);
        edit->setFocus();
        TypeText(edit, QStringLiteral("12345678901234567890"));
        const QString text = edit->text();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_LT(text.size(), 20);
        EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(text), edit->width());
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTypingDialog, nullptr, RecordingProc{}.Proc());
}

} // namespace
} // namespace kirandel::testing
