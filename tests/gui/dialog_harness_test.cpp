// The two ways a dialog test drives a procedure: the harness without a modal loop, and queued modal
// answers for what the procedure opens itself, here a nested dialog on a typed record.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "core/cities.h"
#include "dialogs/about_box.h"
#include "platform/dialogs/dialog_procedure.h"
#include "resources/dialog_templates.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kirandel::testing {
namespace {

using HarnessTest = DialogTest;

TEST_F(HarnessTest, DrivesAProcedureWithoutAModalLoop) {
    struct Case {
        const char* name;
        int id;
        std::intptr_t result;
        std::size_t helpPages;
    };
    const Case cases[] = {
        {"OK", platform::IDOK, 1, 0},
        {"Cancel", platform::IDCANCEL, 0, 0},
        {"Help", 900, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpCatcher help;
        AboutBoxState state;
        DialogHarness about(resources::AboutBox, state, AboutBoxProc);
        about.Open();
        EXPECT_FALSE(about.Ended());
        EXPECT_TRUE(about.Command(c.id));
        EXPECT_TRUE(about.Ended());
        EXPECT_EQ(about.Result(), c.result);
        EXPECT_EQ(help.opened.size(), c.helpPages);
    }
}

// A nested dialog as the event dialogs open the sound dialog: on the address of a record, which the
// nested procedure takes back by its type and writes only on OK.
struct SoundEditState {
    SoundSpec* edited = nullptr; // the event's sound, written on OK
    platform::DialogParam received;
};

bool SoundEditProc(SoundEditState& state, platform::Dialog& dialog, const platform::DialogMessage& message) {
    switch (message.message) {
    case platform::WM_INITDIALOG:
        state.edited = message.param.As<SoundSpec>();
        state.received = message.param;
        dialog.SetItemText(804, state.edited != nullptr ? state.edited->BeepForm : "");
        return true;
    case platform::WM_COMMAND:
        if (message.id == platform::IDOK) {
            state.edited->BeepForm = dialog.GetItemText(804, 127);
            dialog.EndDialog(1);
            return true;
        }
        if (message.id == platform::IDCANCEL) {
            dialog.EndDialog(0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

struct EventEditState {
    SoundSpec sound;
    SoundEditState nested;
};

bool EventEditProc(EventEditState& state, platform::Dialog& dialog, const platform::DialogMessage& message) {
    if (message.message == platform::WM_COMMAND && message.id == 800) {
        platform::RunDialog(resources::SoundDialog, &dialog, state.nested, SoundEditProc, &state.sound);
        return true;
    }
    return false;
}

TEST_F(HarnessTest, NestedDialogGetsItsTypedRecordAndIsAnsweredFromTheQueue) {
    EventEditState state;
    state.sound.BeepForm = "CDE";
    DialogHarness alarm(resources::AlarmDialog, state, EventEditProc);
    alarm.Open();

    answers.AnswerDialog([](platform::Dialog& sound) {
        EXPECT_EQ(sound.GetItemText(804, 127), "CDE");
        sound.SetItemText(804, "EDC");
        QTest::mouseClick(sound.Item(platform::IDOK), Qt::LeftButton);
    });
    alarm.Click(800);

    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"dialog SoundDialog"}));
    EXPECT_EQ(state.nested.edited, &state.sound);
    EXPECT_EQ(state.nested.received.As<CityRecord>(), nullptr) << "a record is read only as its own type";
    EXPECT_EQ(state.sound.BeepForm, "EDC");
    EXPECT_FALSE(alarm.Ended());
}

} // namespace
} // namespace kirandel::testing
