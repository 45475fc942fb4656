// The templates, the menu, the string table, the icon and the help, as data and as built dialogs.
#include "tests/gui/dialog_test_support.h"

#include "dialogs/dialog_conventions.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"
#include "resources/icons.h"
#include "resources/menu.h"
#include "resources/string_table.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace kirandel::testing {
namespace {

using platform::ControlKind;
using platform::DialogTemplate;

// Checks the resource tables twice over: as plain data, and as the dialogs built from them. The
// data tests compare templates, menu, strings, images and help pages with fixed values. The
// BuiltTemplates tests queue an answer and then call platform::DialogBox, which runs it on the
// open dialog; the answer measures the widgets and has to end with EndDialog so that the call
// returns. Tests that go through the templates take them from this list, apart from the group box
// test, which names its own four.
const DialogTemplate* const kAll[] = {
    &resources::SetupDialog,  &resources::FormDialog,  &resources::LocalDialog,
    &resources::UpdateDialog, &resources::AlarmDialog, &resources::ChimeDialog,
    &resources::TimerDialog,  &resources::SoundDialog, &resources::AboutBox};

TEST(Templates, ShareFontIdsAndTheButtonColumn) {
    for (const DialogTemplate* t : kAll) {
        SCOPED_TRACE(std::string(t->name));
        // Compares addresses: the lookup must give the very object in the list, not an equal one.
        EXPECT_EQ(resources::FindDialogTemplate(t->name), t);
        EXPECT_EQ(t->fontName, "ＭＳ ゴシック");
        EXPECT_EQ(t->pointSize, 10);
        std::set<int> ids;
        for (const auto& control : t->controls) {
            // Controls without an id of their own share kNoControlId, so only the others have to
            // be unique within their template.
            if (control.id != platform::kNoControlId) {
                // insert().second is false when the id is already in the set, which is how a
                // duplicate shows.
                EXPECT_TRUE(ids.insert(control.id).second) << "id " << control.id << " twice";
            }
        }
        // The About box is left out of the check of the button column.
        if (t == &resources::AboutBox) {
            continue;
        }
        // OK, Cancel and Help, 42 x 14, 48 units in from the right edge.
        const std::pair<int, std::string_view> column[] = {{1, "OK"}, {2, "ｷｬﾝｾﾙ"}, {900, "ﾍﾙﾌﾟ(&H)"}};
        // The rows are 17 units apart, which leaves 3 units between buttons 14 high. Across, 48
        // units in less a width of 42 leaves a margin of 6.
        const std::int16_t rows[] = {6, 23, 40};
        for (std::size_t i = 0; i < 3; ++i) {
            auto found = std::find_if(t->controls.begin(), t->controls.end(),
                                      [&](const auto& c) { return c.id == column[i].first; });
            // Must stop here when the button is missing, since `found` is dereferenced below.
            ASSERT_NE(found, t->controls.end());
            EXPECT_EQ(found->text, column[i].second);
            EXPECT_EQ(found->rect.x, t->cx - 48);
            EXPECT_EQ(found->rect.y, rows[i]);
            EXPECT_EQ(found->rect.cx, 42);
            EXPECT_EQ(found->rect.cy, 14);
        }
    }
    // A name without a template gives a null pointer.
    EXPECT_EQ(resources::FindDialogTemplate("MainDlgBox"), nullptr);
}

using BuiltTemplates = DialogTest;

// Every template built: each control at the pixels its dialog units give, the tab order that of the
// template, the text in the Japanese gothic font.
TEST_F(BuiltTemplates, ControlsLandAtTheirRectanglesInTemplateTabOrder) {
    // The answer is queued first and runs inside the DialogBox call at the end of the loop body,
    // once for each template.
    for (const DialogTemplate* t : kAll) {
        answers.AnswerDialog([t](platform::Dialog& dialog) {
            SCOPED_TRACE(std::string(t->name));
            // IPAGothic 10 pt at 96 dpi: 13-pixel characters, 7 wide on average and lines of 14, the
            // base units the templates' dialog units were laid out in.
            EXPECT_EQ(QFontInfo(dialog.font()).family(), QStringLiteral("IPAGothic"));
            const platform::DialogBaseUnits units = dialog.BaseUnits();
            EXPECT_EQ(units.cx, 7);
            EXPECT_EQ(units.cy, 14);
            // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
            // base height; adding 2 or 4 before dividing rounds to the nearest pixel. A button of
            // 42 x 14 units gives (42 * 7 + 2) / 4 = 74 by (14 * 14 + 4) / 8 = 25 pixels.
            EXPECT_EQ(dialog.width(), (t->cx * units.cx + 2) / 4);
            EXPECT_EQ(dialog.height(), (t->cy * units.cy + 4) / 8);

            std::vector<int> tabStops;
            for (const auto& control : t->controls) {
                // Without an id of its own a control cannot be looked up through Item.
                if (control.id == platform::kNoControlId) {
                    continue;
                }
                const QRect geometry = dialog.Item(control.id)->geometry();
                EXPECT_EQ(geometry.x(), (control.rect.x * units.cx + 2) / 4) << control.id;
                EXPECT_EQ(geometry.y(), (control.rect.y * units.cy + 4) / 8) << control.id;
                EXPECT_EQ(geometry.width(), (control.rect.cx * units.cx + 2) / 4) << control.id;
                // The height of these two kinds is not compared, as a template's height for a
                // drop-down control by convention takes in its open list.
                const bool dropsDown =
                    control.kind == ControlKind::ComboBox || control.kind == ControlKind::DropDownList;
                if (!dropsDown) {
                    EXPECT_EQ(geometry.height(), (control.rect.cy * units.cy + 4) / 8) << control.id;
                }
                // Collected in the order of the template, which is the order Tab has to follow.
                if ((control.style & platform::kTabStop) != 0) {
                    tabStops.push_back(control.id);
                }
            }
            // Follow Tab from the first tab stop round the whole dialog.
            std::vector<int> order;
            const std::vector<int> ids = dialog.ItemIds();
            // Needs at least one tab stop in the template, since front() of an empty vector is
            // undefined.
            QWidget* start = dialog.Item(tabStops.front());
            QWidget* w = start;
            do {
                // The focus chain also holds widgets that Tab skips, so the policy is tested for
                // the TabFocus bit, which StrongFocus and WheelFocus contain too. Inner widgets
                // that are not items of the dialog match no id and are not recorded.
                if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                    for (int id : ids) {
                        if (dialog.Item(id) == w) {
                            order.push_back(id);
                        }
                    }
                }
                w = w->nextInFocusChain();
            } while (w != start && order.size() <= ids.size());
            // The chain is a ring, so the walk normally ends back at `start`. The limit on `order`
            // ends it if the ring keeps passing items but never comes back there; the lists then
            // differ and the test fails.
            EXPECT_EQ(order, tabStops);
            dialog.EndDialog(0);
        });
        platform::DialogBox(*t, nullptr, RecordingProc{}.Proc());
    }
}

// For each row of `picture`, the columns whose grey level differs from `background`'s by more than
// `ink`.
std::vector<std::vector<int>> InkRows(const QImage& picture, QRgb background, int ink) {
    // Each picture row gets an entry, even if empty, so an index into the result is a y
    // coordinate. Columns are added from left to right, so front() is the leftmost.
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<int>& row = rows.emplace_back();
        for (int x = 0; x < picture.width(); ++x) {
            // The difference must exceed `ink`: against white, grey 255, an `ink` of 160 keeps
            // only pixels darker than grey 95.
            if (std::abs(qGray(picture.pixel(x, y)) - qGray(background)) > ink) {
                row.push_back(x);
            }
        }
    }
    return rows;
}

// A group box's title stands on the frame's top line, which runs through the title's characters and
// leaves a gap for them: the look of group boxes everywhere, not a label above a frame.
TEST_F(BuiltTemplates, GroupBoxTitlesStandOnTheFramesTopLine) {
    // A multiset ignores the order in which the boxes are found but still notices a title that
    // appears twice.
    std::multiset<std::string> titles;
    for (const DialogTemplate* t : {&resources::SetupDialog, &resources::FormDialog, &resources::UpdateDialog,
                                    &resources::SoundDialog}) {
        answers.AnswerDialog([t, &titles](platform::Dialog& dialog) {
            for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
                const std::string title = box->title().toStdString();
                titles.insert(title);
                SCOPED_TRACE(std::string(t->name) + " " + title);
                const QImage picture = box->grab().toImage();
                const QRgb background = dialog.palette().color(QPalette::Window).rgb();
                // The top line: the first row drawn across most of the box.
                const auto rows = InkRows(picture, background, 24);
                // The low threshold of 24 also catches a pale frame line. A row of title text
                // alone should not fill more than half the width, so the first row that does is
                // taken as the line.
                const auto line = std::find_if(rows.begin(), rows.end(), [&](const std::vector<int>& row) {
                    return static_cast<int>(row.size()) > picture.width() / 2;
                });
                ASSERT_NE(line, rows.end());
                const int lineRow = static_cast<int>(line - rows.begin());
                // The title: the dark pixels of the box's first line of text.
                const auto dark = InkRows(picture, qRgb(255, 255, 255), 160);
                const int textHeight = QFontMetrics(dialog.font()).height();
                int inkTop = -1;
                int inkBottom = -1;
                int inkLeft = picture.width();
                // Looks only at the text height plus two rows, which keeps the box's contents
                // further down out of the measurement. The loop leaves the first and last dark row
                // and the leftmost dark column.
                for (int y = 0; y < textHeight + 2; ++y) {
                    const std::vector<int>& row = dark[static_cast<std::size_t>(y)];
                    if (!row.empty()) {
                        inkTop = inkTop < 0 ? y : inkTop;
                        inkBottom = y;
                        inkLeft = std::min(inkLeft, row.front());
                    }
                }
                ASSERT_GE(inkTop, 0) << "a title is drawn";
                EXPECT_GT(lineRow, inkTop) << "the line is not above the title";
                EXPECT_LT(lineRow, inkBottom) << "the line runs through the title, not below it";
                // Leaves room for a piece of line to the left of the title; without it there would
                // be no gap to look for.
                ASSERT_GE(inkLeft, 4);
                const std::vector<int>& lineInk = *line;
                EXPECT_EQ(lineInk.front(), 0) << "the line starts at the corner";
                // Looks for two neighbouring ink columns with blank ones between them, the left
                // one before the title and the right one at its start. With inkLeft at 9, the
                // columns 5 and 9 pass: 9 - 5 > 1, 5 < 9 and 9 >= 8. The one column of slack is
                // for paler edge pixels, which count in the line's row but not in `dark`.
                EXPECT_TRUE(std::adjacent_find(lineInk.begin(), lineInk.end(),
                                               [&](int a, int b) {
                                                   return b - a > 1 && a < inkLeft && b >= inkLeft - 1;
                                               }) != lineInk.end())
                    << "a gap in the line before the title";
            }
            dialog.EndDialog(0);
        });
        platform::DialogBox(*t, nullptr, RecordingProc{}.Proc());
    }
    EXPECT_EQ(titles, (std::multiset<std::string>{"色", "日付の形式", "時間の形式", "時間(&T)", "形式(&F)",
                                                  "サンプル", "ｻﾏｰﾀｲﾑの設定", "サウンド"}));
}

TEST(Menu, KirandelMenuItemsWithTheirMnemonicsAndAFinalSeparator) {
    const auto& items = resources::KirandelMenu.items;
    std::vector<int> ids;
    for (const auto& item : items) {
        // Separators are written as 0, so one comparison covers the items, their order and where
        // the separators stand.
        ids.push_back(item.separator ? 0 : item.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 0, 103, 104, 105, 107, 0, 108, 109, 0}));
    EXPECT_EQ(resources::KirandelMenu.name, "KirandelMenu");
    // Takes a position in the menu, separators included: 7 is the item with id 107 and 10 the one
    // with id 109. The size is passed along because a string_view need not end in a NUL.
    const auto text = [](std::size_t i) {
        const auto& item = resources::KirandelMenu.items[i];
        return platform::MnemonicText(
            QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
    };
    EXPECT_EQ(text(0), QString::fromUtf8("環境設定(&S)..."));
    EXPECT_EQ(text(1), QString::fromUtf8("表示形式(&F)..."));
    EXPECT_EQ(text(7), QString::fromUtf8("ｸﾘｯﾌﾟﾎﾞｰﾄﾞに複写(&C)"));
    EXPECT_EQ(text(10), QString::fromUtf8("キランデルの終了(&X)"));
    // The raw text keeps the pair: 0x1E, the letter, 0x1F, the kana.
    EXPECT_EQ(items[1].text, "表示形式(\x1E"
                             "F\x1F"
                             "ﾌ)...");
}

TEST(StringTable, IdsOneToFive) {
    EXPECT_EQ(resources::StringTableText(1), "キランデルを終了します.\nよろしいですか?");
    EXPECT_EQ(resources::StringTableText(2), "指定の都市を削除します.\nよろしいですか?");
    EXPECT_EQ(resources::StringTableText(3), "クラス名を入力してください.");
    EXPECT_EQ(resources::StringTableText(4), "都市名を入力してください.");
    EXPECT_EQ(resources::StringTableText(5), "サマータイムの指定月を入力してください.");
    // Ids on either side of the table give an empty text, not an error.
    EXPECT_EQ(resources::StringTableText(0), "");
    EXPECT_EQ(resources::StringTableText(6), "");
}

TEST(Icons, TavikoIsA128PixelImageAndMoveHasItsHotSpot) {
    const auto png = resources::TavikoIconPng();
    // Decoding the data proves that it is a readable image, not merely that some bytes are there.
    QImage image;
    ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size())));
    EXPECT_EQ(image.size(), QSize(128, 128));
    EXPECT_TRUE(image.hasAlphaChannel());
    const resources::CursorImage& cursor = resources::MoveCursor();
    EXPECT_EQ(cursor.hotX, 16);
    EXPECT_EQ(cursor.hotY, 15);
    // Each row must be 32 characters wide, which also keeps the lookup of column 16 below within
    // its row.
    for (std::string_view row : cursor.rows) {
        EXPECT_EQ(row.size(), 32u);
    }
    // Rows come first, so this is y 15 and x 16: the hot spot lies on a marked cell of the
    // picture.
    EXPECT_EQ(cursor.rows[15][16], 'X');
}

TEST(Help, EveryContextHasAPageLeadingToItsSection) {
    // An empty path means that no page was found; every check below needs the index page.
    const QString index = platform::HelpPage(kHelpFile, platform::HELP_INDEX, 0);
    ASSERT_FALSE(index.isEmpty()) << "help not installed beside the tests";
    QFile indexFile(index);
    ASSERT_TRUE(indexFile.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(indexFile.readAll());
    for (const std::uint32_t context :
         {kHelpSetupDialog, kHelpFormDialog, kHelpLocalDialog, kHelpAlarmDialog, kHelpChimeDialog,
          kHelpTimerDialog, kHelpUpdateDialog, kHelpSoundDialog}) {
        const QString page = platform::HelpPage(kHelpFile, platform::HELP_CONTEXT, context);
        EXPECT_TRUE(page.endsWith(QStringLiteral("/kirandel-%1.html").arg(context))) << page.toStdString();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Both ends of the jump are checked: the context's page must refer to the anchor in
        // kirandel.html, and the index must contain an element with that id.
        EXPECT_TRUE(QString::fromUtf8(file.readAll())
                        .contains(QStringLiteral("kirandel.html#context-%1").arg(context)));
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"context-%1\"").arg(context))) << context;
    }
    // A context no dialog uses falls back to the index.
    EXPECT_EQ(platform::HelpPage(kHelpFile, platform::HELP_CONTEXT, 109), index);
}

} // namespace
} // namespace kirandel::testing
