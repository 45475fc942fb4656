// The popup menu: the resource's items, the city list up to the first free entry with its check
// mark, tracking at the click point and the chosen command posted to the window.
#include "menu_test_support.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_messages.h"
#include "resources/menu.h"
#include "window/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace kirandel::testing {
namespace {

// Tests the popup menu in two stages. The first builds it straight from a settings object and
// compares commands, texts and check marks. The second sends a real right click to the clock
// window, acts on the menu while it is open, and then lets the event loop run so that the posted
// command arrives. Items are identified by command number throughout, with 0 for a separator and
// 110 plus the entry's index for a city.
std::vector<int> Ids(const QMenu& menu) {
    std::vector<int> ids;
    for (const QAction* action : menu.actions()) {
        ids.push_back(MenuCommandId(action));
    }
    return ids;
}

TEST(PopupMenu, ResourceItemsComeFirstWithTheirMnemonicsAndNoCheckMarks) {
    ClockSettings settings; // no city named
    QMenu menu;
    BuildPopupMenu(menu, settings);
    // The trailing 0 is the separator in front of the cities. It is there even when no city
    // follows, so the fixed part has twelve entries.
    EXPECT_EQ(Ids(menu), (std::vector<int>{100, 101, 102, 0, 103, 104, 105, 107, 0, 108, 109, 0}));
    const QList<QAction*> actions = menu.actions();
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("環境設定(&S)..."));
    EXPECT_EQ(actions[1]->text(), QString::fromUtf8("表示形式(&F)..."));
    EXPECT_EQ(actions[7]->text(), QString::fromUtf8("ｸﾘｯﾌﾟﾎﾞｰﾄﾞに複写(&C)"));
    EXPECT_EQ(actions[10]->text(), QString::fromUtf8("キランデルの終了(&X)"));
    EXPECT_TRUE(actions[11]->isSeparator());
    for (const QAction* action : actions) {
        EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
    }
}

// Entries in named may leave gaps; listed holds only those before the first gap.
struct CityCase {
    const char* name;
    std::vector<int> named; // entries with a name
    std::int16_t current;
    std::vector<int> listed; // entries the menu lists, in order
    int checked;             // the checked command, 0 for none
};

void PrintTo(const CityCase& c, std::ostream* out) {
    *out << c.name;
}

// With 0, 1 and 3 named, entry 2 is free, so the list ends after 1 and entry 3 is out of reach. A
// current city of 3 therefore falls back to entry 0, command 110. Only an empty list goes without
// a check mark. With all twenty named there is no free entry to stop at, and the last is 110 + 19
// = 129.
const CityCase kCityCases[] = {
    {"EntryAfterAFreeOneIsNotListed", {0, 1, 3}, 0, {0, 1}, 110},
    {"CheckOnTheSecondCity", {0, 1, 3}, 1, {0, 1}, 111},
    // A CurrentCity on an entry not listed (deletions and Cancel leave it there): the clock shows the
    // local city, and the menu checks it.
    {"ShownCityNotListedChecksTheLocalCity", {0, 1, 3}, 3, {0, 1}, 110},
    {"CurrentCityOnAFreeEntryChecksTheLocalCity", {0, 1}, 5, {0, 1}, 110},
    {"NoCityNoCheck", {}, 2, {}, 0},
    {"OnlyTheLocalCity", {0}, 0, {0}, 110},
    {"AllTwentyTheLastChecked",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
     19,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
     129},
};

class PopupMenuCities : public ::testing::TestWithParam<CityCase> {};

TEST_P(PopupMenuCities, ListsNameTabAbbreviationUpToTheFirstFreeEntry) {
    const CityCase& c = GetParam();
    ClockSettings settings;
    for (const int i : c.named) {
        settings.CityTable[static_cast<std::size_t>(i)].CityName = Sjis("都市") + std::to_string(i);
        settings.CityTable[static_cast<std::size_t>(i)].Abbreviation = "C" + std::to_string(i);
    }
    settings.CurrentCity = c.current;
    QMenu menu;
    BuildPopupMenu(menu, settings);
    const QList<QAction*> actions = menu.actions();
    // This has to stop the test on a mismatch, because the loop below indexes the actions by
    // position. Twelve is the length of the fixed part.
    ASSERT_EQ(actions.size(), 12 + static_cast<qsizetype>(c.listed.size()));
    int checked = 0;
    for (std::size_t k = 0; k < c.listed.size(); ++k) {
        const QAction* action = actions[12 + static_cast<qsizetype>(k)];
        const int i = c.listed[k];
        EXPECT_EQ(MenuCommandId(action), 110 + i);
        // One arg call replaces both %1 marks. The tab makes Qt set the abbreviation in the
        // shortcut column.
        EXPECT_EQ(action->text(), QString::fromUtf8("都市%1\tC%1").arg(i));
        // Qt can draw an empty box for an item that is checkable but not checked, so only the
        // checked city may be checkable.
        EXPECT_EQ(action->isCheckable(), action->isChecked()) << "no empty box beside the others";
        if (action->isChecked()) {
            EXPECT_EQ(checked, 0) << "two check marks";
            checked = MenuCommandId(action);
        }
    }
    EXPECT_EQ(checked, c.checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupMenuCities, ::testing::ValuesIn(kCityCases),
                         [](const ::testing::TestParamInfo<CityCase>& param) { return param.param.name; });

// A right click whose menu `act` answers once it is open.
class PopupMenuTracking : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Set before a test calls Start, so that the commands pass through the recorder that
        // chosen_ reads.
        commands_ = &recordedCommands_;
    }

    // Tracking the menu blocks inside sendEvent until it closes. The action is therefore queued on
    // a timer first, and fires from the menu's own event loop. When act leaves the menu open it is
    // closed here, as the click would otherwise not return. Everything the test captured is ready
    // once this function is back.
    void RightClick(QPoint client, std::function<void(QMenu& menu)> act) {
        QTimer::singleShot(0, [act = std::move(act)] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu open";
            act(*menu);
            if (menu->isVisible()) {
                menu->close();
            }
        });
        const QPointF local(client);
        const QPointF global = window_->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &press);
    }

    // Activates the item of command `id` as the keyboard does.
    static void Choose(QMenu& menu, int id) {
        // Goes by command number, so the order of the items does not matter. If none matches, the
        // failure is noted and RightClick closes the menu.
        for (QAction* action : menu.actions()) {
            if (MenuCommandId(action) == id) {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no item " << id;
    }

    // The commands that reached DoCommand.
    const std::vector<int>& chosen_ = recordedCommands_.ids;
};

TEST_F(PopupMenuTracking, OpensAtTheClickPointAndPostsTheChosenCommand) {
    ClockWindow& window = Start();
    QPoint shownAt;
    RightClick(QPoint(4, 3), [&shownAt](QMenu& menu) {
        shownAt = menu.geometry().topLeft();
        QTest::keyClick(&menu, Qt::Key_C); // the copy's mnemonic
    });
    EXPECT_EQ(shownAt, window.mapToGlobal(QPoint(4, 3)));
    EXPECT_TRUE(chosen_.empty()) << "the command runs after the click, from the event loop";
    // Runs the event loop, which delivers the command posted by the click.
    Settle();
    EXPECT_EQ(chosen_, std::vector<int>{107});
}

TEST_F(PopupMenuTracking, EscapeChoosesNothing) {
    Start();
    RightClick(QPoint(2, 2), [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    Settle();
    EXPECT_TRUE(chosen_.empty());
}

// The first menu has entry 0 checked, so 110 is noted, and choosing 112 makes entry 2 current. The
// second menu must then show 112. Escape ends it, so 112 stays the only command recorded.
TEST_F(PopupMenuTracking, IsBuiltAfreshSoTheChosenCityIsCheckedAtTheNextClick) {
    ClockWindow& window = Start();
    std::vector<int> checked;
    const auto noteChecked = [&checked](QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            if (action->isChecked()) {
                checked.push_back(MenuCommandId(action));
            }
        }
    };
    RightClick(QPoint(2, 2), [&](QMenu& menu) {
        noteChecked(menu);
        Choose(menu, 112);
    });
    Settle();
    EXPECT_EQ(window.Settings().CurrentCity, 2);
    RightClick(QPoint(2, 2), [&](QMenu& menu) {
        noteChecked(menu);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(checked, (std::vector<int>{110, 112}));
    EXPECT_EQ(chosen_, std::vector<int>{112});
}

// The editor has to be noted when the click comes, before the command runs: by the end of the
// command the active window is the clock's own box in one round and none in the other. Both must
// lead back to the editor.
TEST_F(PopupMenuTracking, AfterACommandTheWindowActiveBeforeIsActiveAgain) {
    Start();
    constexpr WindowId editor = 42;
    constexpr WindowId ownBox = 7;
    desktop_.existing = {editor};
    desktop_.own = {ownBox};
    // The version box and the quit question answered No: each takes the focus while it is open.
    answers_.AnswerDialog([this](platform::Dialog& dialog) {
        desktop_.active = ownBox;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The answers are queued ahead for both rounds: the dialog's for 108 and the message box's for
    // 109. No keeps the clock running.
    answers_.AnswerMessageBox(platform::IDNO);
    for (const int id : {108, 109}) {
        SCOPED_TRACE(id);
        desktop_.active = editor;
        // Emptied for each round, so that exactly one activation is expected each time.
        desktop_.activated.clear();
        RightClick(QPoint(2, 2), [id](QMenu& menu) { Choose(menu, id); });
        if (id == 109) {
            // Set between the click and Settle, while the command is still waiting in the event
            // queue.
            desktop_.active = 0; // the closed box left nothing active
        }
        Settle();
        EXPECT_EQ(desktop_.activated, std::vector<WindowId>{editor});
    }
    EXPECT_EQ(chosen_, (std::vector<int>{108, 109}));
}

} // namespace
} // namespace kirandel::testing
