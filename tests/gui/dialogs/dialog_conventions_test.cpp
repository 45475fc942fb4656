// What the dialogs share: centring, the colour items' rings of pixels, the version box.
#include "tests/gui/dialog_test_support.h"

#include "dialogs/about_box.h"
#include "dialogs/color_items.h"
#include "dialogs/dialog_conventions.h"
#include "platform/dialogs/dialog_paint.h"
#include "platform/dialogs/help.h"
#include "platform/dialogs/message_box.h"
#include "resources/dialog_templates.h"
#include "tests/support/sjis.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <set>

namespace kirandel::testing {
namespace {

// Tests the shared dialog code at three levels: position arithmetic on plain numbers, colour items
// painted into a QImage and read back ring by ring, and dialogs run for real through
// platform::DialogBox and ShowAboutBox. A dialog call returns only once its dialog has ended, so
// the handler playing the user is queued with answers.AnswerDialog before the call. HelpCatcher
// collects the pages that help opens; the last test does without it and replaces PATH, so that the
// failure messages themselves appear.
struct CenterCase {
    int screenWidth, screenHeight, width, height;
    // Relative to the screen's own top left corner, and negative when the dialog is larger than
    // the screen.
    DialogPosition expected;
};

// The left edge is half the spare width plus 4 with the low three bits cleared, which rounds to a
// multiple of eight and sends -1 to -8, not to 0. The top is half the spare height, left
// unrounded.
TEST(CenterPosition, LeftEdgeOnTheNearestMultipleOfEightTopAtTheCentre) {
    const CenterCase cases[] = {
        {640, 480, 300, 200, {168, 140}}, // 170 + 4 = 174, down to 168
        {640, 480, 305, 200, {168, 140}}, // 167 + 4 = 171
        {640, 480, 292, 200, {176, 140}}, // 174 is nearer 176
        {640, 480, 296, 201, {176, 139}}, // 172 lies halfway: the larger; 279 / 2 truncates to 139
        {640, 480, 650, 490, {-8, -5}},   // (-10) / 2 = -5, + 4 = -1, cleared to -8
        {640, 480, 651, 491, {-8, -5}},   // (-11) / 2 truncates to -5
        {640, 480, 640, 480, {0, 0}},     {800, 600, 100, 100, {352, 250}}, // 350 + 4 = 354 -> 352
    };
    for (const CenterCase& c : cases) {
        EXPECT_EQ(CenterPosition(c.screenWidth, c.screenHeight, c.width, c.height), c.expected)
            << c.screenWidth << "x" << c.screenHeight << " " << c.width << "x" << c.height;
    }
}

using Conventions = DialogTest;

TEST_F(Conventions, CenterDialogMovesTheWindowOnTheScreenItOpensOn) {
    // Checked as WM_INITDIALOG leaves it: the frame the window manager adds comes later.
    platform::Rect window;
    platform::Rect screen;
    // Captures by reference, which works because DialogBox runs the dialog to its end while
    // `window` and `screen` are still in scope.
    auto proc = [&](platform::Dialog& dialog, const platform::DialogMessage& message) {
        if (message.message == platform::WM_INITDIALOG) {
            // Centring comes before the two reads, so `window` holds the moved rectangle.
            CenterDialog(dialog);
            window = dialog.GetWindowRect();
            screen = dialog.ScreenArea();
        }
        return message.message == platform::WM_INITDIALOG;
    };
    answers.AnswerDialog([](platform::Dialog& dialog) { dialog.EndDialog(0); });
    platform::DialogBox(resources::SetupDialog, nullptr, proc);
    // Worked out from the measured sizes, so the test holds on a screen of any size.
    const DialogPosition expected = CenterPosition(screen.right - screen.left, screen.bottom - screen.top,
                                                   window.right - window.left, window.bottom - window.top);
    // CenterPosition knows sizes only; the screen's origin has to be added to get a desktop
    // coordinate.
    EXPECT_EQ(window.left, screen.left + expected.x);
    EXPECT_EQ(window.top, screen.top + expected.y);
    EXPECT_EQ(expected.x % 8, 0);
    // The template's 211 units across become 211 * 7 / 4 pixels, rounded: (1477 + 2) / 4 = 369.
    EXPECT_EQ(window.right - window.left, (211 * 7 + 2) / 4); // the size stays
}

// The colours found on the ring `inset` pixels inside the image's edge.
std::set<QRgb> Ring(const QImage& image, int inset) {
    // A ring painted in one colour gives a set of one; a single stray pixel adds a second member
    // and the comparison fails.
    std::set<QRgb> colours;
    // Both bounds are inclusive. In a 40 x 20 image, inset 2 runs from column 2 to 37 and from row
    // 2 to 17. Corners are visited twice, which the set absorbs.
    const int right = image.width() - 1 - inset;
    const int bottom = image.height() - 1 - inset;
    for (int x = inset; x <= right; ++x) {
        colours.insert(image.pixel(x, inset));
        colours.insert(image.pixel(x, bottom));
    }
    for (int y = inset; y <= bottom; ++y) {
        colours.insert(image.pixel(inset, y));
        colours.insert(image.pixel(right, y));
    }
    return colours;
}

// A pixel still in this colour was not painted, so the marker has to differ from every colour an
// item draws with.
const QRgb kUntouched = qRgb(255, 0, 255);
// Differs from the black frame and the gray focus colour, so the inside can be told from the rings
// around it. As a ColorRef it goes through ToRgb before it is compared with pixels.
const platform::ColorRef kSwatch = platform::Rgb(0, 128, 0);

// Draws one action of a 40 x 20 colour item onto an image of the marker colour.
QImage Draw(unsigned action, unsigned state) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter painter(&image);
    platform::DrawItemStruct item;
    item.itemAction = action;
    item.itemState = state;
    item.hDC = &painter;
    // The item covers the whole image, so ring n of the image is also ring n of the item.
    item.rcItem = {0, 0, 40, 20};
    item.itemData = kSwatch;
    EXPECT_TRUE(AnswerColorItemDraw(item));
    return image;
}

// Action and state are separate because the same flag lands on different rings: ODS_FOCUS turns
// ring 2 gray in a full draw, but ring 0 gray under ODA_FOCUS.
struct RingCase {
    const char* name;
    unsigned action;
    unsigned state;
    // Colours of rings 0 to 3 and of the inside (from ring 4 on).
    std::array<QRgb, 5> expected;
};

TEST(ColorItems, EachActionPaintsItsOwnRingsOnly) {
    // The colour expected where a frame is absent: an unfocused full draw paints ring 2 in it, and
    // a lost selection or focus paints ring 0 in it, so that an earlier frame is covered.
    const QRgb window = ToRgb(platform::WindowColor());
    const QRgb black = qRgb(0, 0, 0);
    const QRgb gray = qRgb(128, 128, 128);
    const QRgb swatch = ToRgb(kSwatch);
    const RingCase cases[] = {
        // A full draw: the swatch from ring 3 in, black-framed, and ring 2 from the focus frame drawn last.
        {"entire, plain", platform::ODA_DRAWENTIRE, 0, {kUntouched, kUntouched, window, black, swatch}},
        {"entire, selected",
         platform::ODA_DRAWENTIRE,
         platform::ODS_SELECTED,
         {kUntouched, kUntouched, window, black, swatch}},
        {"entire, selected and focused",
         platform::ODA_DRAWENTIRE,
         platform::ODS_SELECTED | platform::ODS_FOCUS,
         {kUntouched, kUntouched, gray, black, swatch}},
        {"entire, focused",
         platform::ODA_DRAWENTIRE,
         platform::ODS_FOCUS,
         {kUntouched, kUntouched, gray, black, swatch}},
        // A selection or focus change: the outermost ring alone.
        {"select, selected",
         platform::ODA_SELECT,
         platform::ODS_SELECTED,
         {black, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"select, not selected",
         platform::ODA_SELECT,
         platform::ODS_FOCUS,
         {window, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"focus, focused",
         platform::ODA_FOCUS,
         platform::ODS_FOCUS,
         {gray, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"focus, not focused",
         platform::ODA_FOCUS,
         platform::ODS_SELECTED,
         {window, kUntouched, kUntouched, kUntouched, kUntouched}},
    };
    for (const RingCase& c : cases) {
        const QImage image = Draw(c.action, c.state);
        for (int ring = 0; ring < 4; ++ring) {
            EXPECT_EQ(Ring(image, ring), std::set<QRgb>{c.expected[static_cast<std::size_t>(ring)]})
                << c.name << ", ring " << ring;
        }
        // The image is 20 pixels high, so ring 9 (rows 9 and 10) is the innermost; rings 4 to 9
        // cover all of the inside.
        for (int ring = 4; ring < 10; ++ring) {
            EXPECT_EQ(Ring(image, ring), std::set<QRgb>{c.expected[4]}) << c.name << ", ring " << ring;
        }
    }
}

TEST(ColorItems, ARectangleShrunkToNothingPaintsNothing) {
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter painter(&image);
    platform::DrawItemStruct item;
    item.hDC = &painter;
    item.rcItem = {0, 0, 6, 6};
    // Called directly because the inset is an argument here. Taking 3 pixels off each side of a 6
    // x 6 rectangle leaves nothing, while an inset of -2 still leaves 2 x 2.
    DrawColorItem(item, -3);
    // Painting is finished before the pixels are read.
    painter.end();
    // The swatch is empty; only the 2 x 2 ring at d + 1 is painted.
    EXPECT_EQ(Ring(image, 0), std::set<QRgb>{kUntouched});
    EXPECT_EQ(Ring(image, 1), std::set<QRgb>{kUntouched});
    EXPECT_EQ(Ring(image, 2), std::set<QRgb>{ToRgb(platform::WindowColor())});
}

using AboutBoxTest = DialogTest;

TEST_F(AboutBoxTest, ShowsNameVersionAndIconAndEndsWithOneOnlyForOk) {
    answers.AnswerDialog([](platform::Dialog& dialog) {
        EXPECT_EQ(Utf8(dialog.Caption()), "バージョン情報");
        QStringList texts;
        // The icon is just one of the labels, so the loop remembers whether any of them carried a
        // pixmap 32 pixels wide.
        bool icon = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
            icon = icon || (!label->pixmap().isNull() && label->pixmap().width() == 32);
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8("キランデル for Windows 3.1")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Version 2.12")));
        EXPECT_TRUE(icon);
        QTest::mouseClick(dialog.Item(platform::IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(ShowAboutBox(nullptr), 1);

    answers.AnswerDialog([](platform::Dialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(ShowAboutBox(nullptr), 0);

    // Has to exist before the Help button is clicked, so that the page is collected in `opened`.
    HelpCatcher help;
    answers.AnswerDialog(
        [](platform::Dialog& dialog) { QTest::mouseClick(dialog.Item(kHelpButton), Qt::LeftButton); });
    EXPECT_EQ(ShowAboutBox(nullptr), 0);
    // Fatal on purpose: the next line indexes the first entry.
    ASSERT_EQ(help.opened.size(), 1u);
    EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/share/kirandel/help/kirandel.html")))
        << help.opened[0].toString().toStdString();
}

TEST_F(Conventions, HelpEndsTheDialogLikeCancelAndOpensItsContextsPage) {
    HelpCatcher help;
    // The procedure never calls EndDialog itself, so the kDialogCancelled expected below can only
    // come from DialogHelp.
    auto proc = [](platform::Dialog& dialog, const platform::DialogMessage& message) {
        if (message.message == platform::WM_COMMAND && message.id == kHelpButton) {
            DialogHelp(dialog, platform::HELP_CONTEXT, kHelpTimerDialog);
        }
        return message.message == platform::WM_INITDIALOG;
    };
    answers.AnswerDialog(
        [](platform::Dialog& dialog) { QTest::mouseClick(dialog.Item(kHelpButton), Qt::LeftButton); });
    EXPECT_EQ(platform::DialogBox(resources::TimerDialog, nullptr, proc), kDialogCancelled);
    ASSERT_EQ(help.opened.size(), 1u);
    EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-108.html")));
}

// A folder for the PATH holding only an xdg-open that notes its arguments and exits with `status`.
class FakeOpener {
public:
    explicit FakeOpener(int status) {
        // The name matters: the opener is looked up as xdg-open along the PATH.
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly);
        // Each argument goes on a line of its own, appended to the noted file. Both placeholders
        // are filled by one arg call, so a path that happened to contain %2 would not be replaced
        // a second time.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >>'%1'\nexit %2\n")
                         .arg(Noted(), QString::number(status))
                         .toUtf8());
        // Closing flushes the text to disk, so the script is complete before anything runs it.
        script.close();
        // Sets the whole permission set, so read and write are named again beside the execute bit
        // the script needs.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray Folder() const { return QFile::encodeName(folder_.path()); }
    // The constructor already uses this path; the file itself appears only once the script has
    // run.
    QString Noted() const { return folder_.filePath(QStringLiteral("noted")); }

private:
    // Deletes the folder when the object goes, so a FakeOpener has to outlive both the process it
    // serves and the reading of its notes.
    QTemporaryDir folder_;
};

TEST_F(Conventions, HelpThatCannotBeShownSaysSoInAMessageBoxNamingThePage) {
    // The browser variables are held for the whole test, while PATH is replaced inside the blocks
    // that need it.
    const ScopedVariable browser("BROWSER", nullptr);
    const ScopedVariable defaultBrowser("DEFAULT_BROWSER", nullptr);
    const QString page = platform::HelpPage(kHelpFile, platform::HELP_CONTEXT, kHelpTimerDialog);
    ASSERT_TRUE(page.endsWith(QStringLiteral("/kirandel-108.html"))) << page.toStdString();
    // back() needs a non-empty list, so each block asserts the number of boxes before calling
    // this. The list grows across the blocks: 1, then 2, then 3.
    const auto lastBox = [this] { return answers.MessageBoxes().back().shownText; };

    {
        SCOPED_TRACE("no opener and no browser on the PATH");
        // Declared before the PATH that points at it, so the variable is released before the
        // folder is deleted.
        const QTemporaryDir empty;
        const ScopedVariable path("PATH", QFile::encodeName(empty.path()).constData());
        answers.AnswerMessageBox(platform::IDOK);
        // With nothing to start, the failure is known at once: the box appears inside the call and
        // the result is false.
        EXPECT_FALSE(platform::WinHelp(nullptr, kHelpFile, platform::HELP_CONTEXT, kHelpTimerDialog));
        ASSERT_EQ(answers.MessageBoxes().size(), 1u);
        EXPECT_TRUE(lastBox().startsWith(QString::fromUtf8("ヘルプを表示できませんでした.\n") + page + "\n"))
            << lastBox().toStdString();
        EXPECT_TRUE(lastBox().contains(QStringLiteral("xdg-utils"))) << lastBox().toStdString();
        EXPECT_EQ(answers.MessageBoxes().back().type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    {
        // xdg-open's answer when nothing on the desktop opens a web page; it comes when it ends.
        SCOPED_TRACE("an opener that finds no program for the page");
        const FakeOpener opener(3);
        const ScopedVariable path("PATH", opener.Folder().constData());
        answers.AnswerMessageBox(platform::IDOK);
        // True because the opener did start; its exit status 3 arrives later, so the message box
        // does too.
        EXPECT_TRUE(platform::WinHelp(nullptr, kHelpFile, platform::HELP_CONTEXT, kHelpTimerDialog));
        // Runs the event loop until the second box has been shown, for at most 20 seconds; without
        // it the opener's end would not be noticed.
        EXPECT_TRUE(QTest::qWaitFor([this] { return answers.MessageBoxes().size() == 2; }, 20000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the ended opener's process
        ASSERT_EQ(answers.MessageBoxes().size(), 2u);
        EXPECT_TRUE(lastBox().startsWith(QString::fromUtf8("ヘルプを表示できませんでした.\n") + page + "\n"))
            << lastBox().toStdString();
        QFile noted(opener.Noted());
        ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
        // Exactly one line: the opener got the page's encoded file URL and no other argument.
        EXPECT_EQ(noted.readAll(), QUrl::fromLocalFile(page).toEncoded() + "\n");
    }
    {
        SCOPED_TRACE("no page for the help file");
        answers.AnswerMessageBox(platform::IDOK);
        // The help file's name becomes an .html page in the help directory, and the message names
        // that page.
        EXPECT_FALSE(platform::WinHelp(nullptr, "nowhere.hlp", platform::HELP_INDEX, 0));
        ASSERT_EQ(answers.MessageBoxes().size(), 3u);
        EXPECT_TRUE(lastBox().startsWith(QString::fromUtf8("ヘルプのファイルがありません.\n") +
                                         platform::HelpDirectory() + QStringLiteral("/nowhere.html\n")))
            << lastBox().toStdString();
    }
}

} // namespace
} // namespace kirandel::testing
