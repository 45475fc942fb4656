// The dialog templates: every control in template order, which is the tab order.
#include "resources/dialog_templates.h"

#include "kirandel_version.h"
#include "platform/dialogs/dialog_messages.h"
#include "resources/control_ids.h"
#include "resources/icons.h"
#include "taviko_png.h"

#include <array>

namespace kirandel::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::kNoControlId;
using K = platform::ControlKind;

// Builds the dialogs as compile-time tables. The small constexpr helpers each turn a text and a
// rectangle into one control entry, Join strings such entries together into one array per dialog,
// and Template wraps that array with a name, a caption, a size and the shared font. The finished
// templates only view their arrays, so the arrays have to stay at namespace scope. Other code
// reaches a template through its extern declaration or by name through FindDialogTemplate.
constexpr std::uint32_t kGroup = platform::kGroup;
constexpr std::uint32_t kTab = platform::kTabStop;
constexpr std::uint32_t kBorder = platform::kBorder;
constexpr std::uint32_t kHScroll = platform::kAutoHScroll;
constexpr std::uint32_t kVScroll = platform::kVScroll;
// Edit fields are framed.
constexpr std::uint32_t kEdit = kBorder | kTab;
// For free text that may outgrow its frame: by the Windows convention the field then scrolls
// sideways while typing. Fields for short numbers, such as kTimerMinutesField, take kEdit or
// kSpinField, which leave kHScroll out.
constexpr std::uint32_t kScrollingEdit = kBorder | kHScroll | kTab;

// The common maker behind the other helpers. It adds no style of its own, so a control is a tab
// stop or starts a group only if the call says so with kTab or kGroup.
constexpr ControlTemplate C(int id, ControlKind kind, std::uint32_t style, std::string_view text,
                            std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy) {
    // The last member, the image bytes, stays empty here. The icon in kAboutControls needs it and
    // is therefore written out as a ControlTemplate instead of going through C.
    return ControlTemplate{id, kind, style, text, {x, y, cx, cy}, {}};
}

// A static text without an id, so a dialog's procedure cannot look it up; texts that must be
// found, such as kCityOffsetLine, call C with an id instead. A label with a "&" mnemonic stands
// directly before its field: by the Windows dialog convention the key moves the focus to the next
// control that can take it, so moving a label in the list can send the key to the wrong field.
constexpr ControlTemplate Label(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t cx,
                                std::int16_t cy) {
    return C(kNoControlId, K::LeftText, 0, text, x, y, cx, cy);
}

// Right-aligned, for the row captions of UpdateDialog: they all end at x = 11 + 36 = 47, just
// short of the first field column at 52, whatever the length of the text.
constexpr ControlTemplate RightLabel(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t cx,
                                     std::int16_t cy) {
    return C(kNoControlId, K::RightText, 0, text, x, y, cx, cy);
}

// The style is a parameter because some frames start a new control group with kGroup and others
// pass 0. A frame is only drawn around its controls and does not contain them: what lies inside
// follows from the coordinates alone, so moving a frame means moving its controls too.
constexpr ControlTemplate Group(std::uint32_t style, std::string_view text, std::int16_t x, std::int16_t y,
                                std::int16_t cx, std::int16_t cy) {
    return C(kNoControlId, K::GroupBox, style, text, x, y, cx, cy);
}

// The span does not own the controls. Pass an array with static storage, as all calls below do; a
// temporary Join result given directly would leave the template pointing at a dead array.
constexpr DialogTemplate Template(std::string_view name, std::string_view caption, std::int16_t cx,
                                  std::int16_t cy, std::span<const ControlTemplate> controls) {
    return DialogTemplate{name, caption, cx, cy, kDialogFont, kDialogFontPoints, controls};
}

// The button column at the right edge: OK, Cancel, Help, 48 units in from the right.
constexpr std::array<ControlTemplate, 3> ButtonColumn(std::int16_t dialogWidth, ControlKind ok,
                                                      std::uint32_t okStyle) {
    // The buttons are 42 wide, so 6 units stay free at the right: a width of 211 gives x = 163 and
    // a right edge of 205. The subtraction is done in int, hence the cast. The width given here
    // must equal the cx later given to Template for the same dialog, as nothing ties the two
    // together.
    const auto x = static_cast<std::int16_t>(dialogWidth - 48);
    // Only the kind and style of OK vary: UpdateDialog and TimerDialog use a plain push button,
    // the other callers a default one. The three entries follow each other in the order OK,
    // Cancel, Help, which the Tab key follows as well.
    return {C(platform::IDOK, ok, okStyle, "OK", x, 6, 42, 14),
            C(platform::IDCANCEL, K::PushButton, kTab, "ｷｬﾝｾﾙ", x, 23, 42, 14),
            C(kHelpButton, K::PushButton, kTab, "ﾍﾙﾌﾟ(&H)", x, 40, 42, 14)};
}

// Puts b behind a, with both lengths deduced, so adding a control to a list needs no count to be
// changed. The argument order matters, because it becomes the tab order. More than two parts are
// joined by nesting calls, as kAlarmControls does.
template <std::size_t A, std::size_t B>
constexpr std::array<ControlTemplate, A + B> Join(const std::array<ControlTemplate, A>& a,
                                                  const std::array<ControlTemplate, B>& b) {
    std::array<ControlTemplate, A + B> out{};
    for (std::size_t i = 0; i < A; ++i) {
        out[i] = a[i];
    }
    // The second part starts at index A: behind the three buttons of ButtonColumn, the first
    // control of a dialog's own list lands in out[3].
    for (std::size_t i = 0; i < B; ++i) {
        out[A + i] = b[i];
    }
    return out;
}

// The two-way mnemonic: Latin letter and half-width kana.
#define KIRANDEL_PAIR(letter, kana) "\x1E" letter "\x1F" kana

// --- SetupDialog ---------------------------------------------------------------------------------------
constexpr auto kSetupControls = Join(
    ButtonColumn(211, K::DefPushButton, kGroup | kTab),
    std::array{
        C(kSetupTopMost, K::AutoCheckBox, kGroup | kTab, "常に手前に表示する(&T)", 12, 6, 146, 10),
        C(kSetupAttract, K::AutoCheckBox, kTab, "隅に吸着させる(&A)", 12, 19, 146, 10),
        C(kSetupAntiCascade, K::AutoCheckBox, kTab, "ウィンドウの並べ替えを無視する(&C)", 12, 31, 146, 10),
        C(kSetupScreenSaverCheck, K::AutoCheckBox, kTab, "ｽｸﾘｰﾝｾｰﾊﾞｰのチェックを行う(&S)", 12, 43, 146, 10),
        Label("ｸﾗｽ名:", 25, 57, 26, 9),
        C(kSetupClassName, K::Edit, kScrollingEdit, "", 55, 56, 98, 12),
        Label("フォント名", 10, 76, 42, 8),
        C(kSetupFontName, K::ComboBox, platform::kSort | kVScroll | kGroup | kTab, "", 55, 74, 97, 59),
        Group(0, "色", 11, 86, 142, 44),
        Label("文字色(&F):", 19, 100, 40, 9),
        C(kSetupForeColor, K::DropDownList, platform::kOwnerDrawFixed | kVScroll | kTab, "", 63, 98, 72, 55),
        Label("背景色(&B):", 19, 114, 40, 9),
        C(kSetupBackColor, K::DropDownList, platform::kOwnerDrawFixed | kVScroll | kTab, "", 63, 113, 72, 55),
    });

// --- FormDialog ----------------------------------------------------------------------------------------
constexpr std::uint32_t kList = kVScroll | kTab;
// The radio buttons form two sets, 12/24 hours and with or without the leading zero. By the
// Windows convention a set runs from a control with kGroup up to the next one, so kGroup on
// kFormTime12 and kFormNoZero keeps the sets apart; without the second, choosing "9:45" would
// clear the 12/24 choice. The sample line is static text too, but has an id so that the dialog's
// procedure can find it.
constexpr auto kFormControls =
    Join(ButtonColumn(305, K::DefPushButton, kGroup | kTab),
         std::array{
             Group(kGroup, "日付の形式", 5, 3, 127, 132),
             Label("年の形式(&Y):", 10, 15, 59, 8),
             C(kFormYear, K::DropDownList, kList, "", 74, 14, 51, 68),
             Label("月の形式(&M):", 10, 30, 59, 8),
             C(kFormMonth, K::DropDownList, kList, "", 74, 29, 51, 55),
             Label("日の形式(&D):", 10, 45, 59, 8),
             C(kFormDay, K::DropDownList, kList, "", 74, 44, 51, 39),
             Label("曜日形式(&W):", 10, 60, 59, 8),
             C(kFormWeek, K::DropDownList, kList, "", 74, 59, 51, 61),
             Label("日付の並び(&O):", 10, 76, 59, 8),
             C(kFormDateOrder, K::DropDownList, kList, "", 74, 74, 51, 63),
             Label("区切記号１(&1):", 10, 90, 59, 8),
             C(kFormSeparator1, K::Edit, kScrollingEdit, "", 74, 89, 25, 12),
             Label("区切記号２(&2):", 10, 105, 59, 8),
             C(kFormSeparator2, K::Edit, kScrollingEdit, "", 74, 104, 25, 12),
             Label("区切記号３(&3):", 10, 120, 59, 8),
             C(kFormSeparator3, K::Edit, kScrollingEdit, "", 74, 119, 25, 12),
             Group(0, "時間の形式", 137, 3, 116, 132),
             Group(0, "時間(&T)", 141, 13, 52, 39),
             C(kFormTime12, K::AutoRadioButton, kGroup, "12時間", 150, 24, 39, 11),
             C(kFormTime24, K::AutoRadioButton, 0, "24時間", 150, 37, 39, 11),
             Group(0, "形式(&F)", 197, 13, 52, 39),
             C(kFormNoZero, K::AutoRadioButton, kGroup, "9:45", 207, 24, 37, 11),
             C(kFormTimeZero, K::AutoRadioButton, 0, "09:45", 207, 37, 37, 11),
             Label("午前午後(&A):", 143, 58, 48, 8),
             C(kFormPrefix, K::DropDownList, kList, "", 196, 57, 52, 46),
             C(kFormPrefixTop, K::AutoCheckBox, kTab, "午前午後の表示を前に(&P)", 143, 72, 104, 9),
             C(kFormShowSecond, K::AutoCheckBox, kTab, "秒を表示する(&S)", 143, 85, 72, 9),
             C(kFormBlinkColon, K::AutoCheckBox, kTab, "コロンを点滅させる(&C)", 143, 98, 97, 9),
             C(kFormShowCity, K::AutoCheckBox, kTab, "都市名の略語を表示(&N)", 143, 111, 97, 9),
             Group(kGroup, "サンプル", 5, 137, 248, 36),
             C(kFormSample, K::CenteredText, 0, "YYYY-MM-DD(WWW) hh:mm:ss [JST]", 8, 154, 243, 9),
         });

// --- LocalDialog ---------------------------------------------------------------------------------------
constexpr std::array kLocalControls{
    C(kCityList, K::ListBox,
      platform::kNotify | platform::kUseTabStops | platform::kDisableNoScroll | kBorder | kVScroll | kGroup |
          kTab,
      "", 8, 15, 124, 57),
    C(platform::IDOK, K::PushButton, kGroup | kTab, "OK", 143, 6, 42, 14),
    C(platform::IDCANCEL, K::PushButton, kTab, "ｷｬﾝｾﾙ", 143, 23, 42, 14),
    C(kHelpButton, K::PushButton, kTab, "ﾍﾙﾌﾟ(&H)", 143, 40, 42, 14),
    C(kCityAddButton, K::PushButton, kGroup | kTab, "追加(&A)", 143, 67, 42, 14),
    C(kCityChangeButton, K::PushButton, kTab, "変更(&M)", 143, 84, 42, 14),
    C(kCityDeleteButton, K::PushButton, kTab, "削除(&D)", 143, 101, 42, 14),
    Label("都市名:", 6, 5, 29, 7),
    C(kCityAbbreviationLine, K::LeftText, 0, "都市名の略称：%S", 7, 80, 125, 8),
    C(kCityOffsetLine, K::LeftText, 0, "GMTとの時差：%d", 7, 93, 125, 8),
    C(kCityDaylightLine, K::LeftText, 0, "サマータイム", 7, 106, 125, 8),
};

// --- UpdateDialog --------------------------------------------------------------------------------------
constexpr std::uint32_t kSpinField = kBorder | kGroup | kTab;
// Each spin is a narrow vertical scroll bar one unit right of its field: the offset field ends at
// 36 + 29 = 65 and its spin starts at 66. The spins have no kTab, so the Tab key goes from field
// to field. Start and end controls alternate, which leads the focus across each row, start month
// then end month, before it goes down to the days, weeks and weekdays.
constexpr auto kUpdateControls =
    Join(ButtonColumn(220, K::PushButton, kGroup | kTab),
         std::array{
             Label("都市名:", 5, 9, 28, 9),
             C(kCityNameField, K::Edit, kScrollingEdit | kGroup, "", 36, 7, 126, 12),
             Label("時差:", 5, 26, 28, 9),
             C(kCityOffsetField, K::Edit, kSpinField, "", 36, 25, 29, 12),
             C(kCityOffsetSpin, K::VScrollBar, kGroup, "", 66, 25, 8, 12),
             Label("略称:", 5, 45, 28, 9),
             C(kCityAbbreviationField, K::Edit, kScrollingEdit, "", 36, 43, 50, 13),
             C(kCityDaylightBox, K::AutoCheckBox, kGroup | kTab, "サマータイムあり(&S)", 6, 61, 92, 10),
             Group(0, "ｻﾏｰﾀｲﾑの設定", 6, 80, 150, 85),
             Label("開始日", 54, 91, 35, 9),
             Label("終了日", 106, 91, 35, 9),
             RightLabel("指定月:", 11, 104, 36, 9),
             C(kStartMonthField, K::Edit, kSpinField, "", 52, 103, 29, 12),
             C(kStartMonthSpin, K::VScrollBar, kGroup, "", 82, 103, 8, 12),
             C(kEndMonthField, K::Edit, kSpinField, "", 104, 103, 29, 12),
             C(kEndMonthSpin, K::VScrollBar, kGroup, "", 134, 103, 8, 12),
             RightLabel("指定日:", 11, 120, 36, 9),
             C(kStartDayField, K::Edit, kSpinField, "", 52, 119, 29, 12),
             C(kStartDaySpin, K::VScrollBar, kGroup, "", 82, 119, 8, 12),
             C(kEndDayField, K::Edit, kSpinField, "", 104, 119, 29, 12),
             C(kEndDaySpin, K::VScrollBar, kGroup, "", 134, 119, 8, 12),
             RightLabel("指定週:", 11, 136, 36, 9),
             C(kStartWeekList, K::DropDownList, kList, "", 52, 135, 47, 56),
             C(kEndWeekList, K::DropDownList, kList, "", 104, 135, 47, 55),
             RightLabel("指定曜日:", 11, 151, 36, 9),
             C(kStartWeekdayList, K::DropDownList, kList, "", 52, 150, 47, 56),
             C(kEndWeekdayList, K::DropDownList, kList, "", 104, 150, 47, 56),
         });

// --- AlarmDialog ---------------------------------------------------------------------------------------
constexpr std::array<std::int16_t, 10> kAlarmBoxY{14, 29, 44, 59, 74, 89, 104, 120, 135, 150};
// Shared by the time and comment fields of a row. From the eighth row on they sit one unit above
// the check box, 119 against 120, which is why the boxes have a table of their own. AlarmRows
// indexes both tables and kAlarmNames with the same n, so the three must keep ten entries in the
// same order.
constexpr std::array<std::int16_t, 10> kAlarmEditY{14, 29, 44, 59, 74, 89, 104, 119, 134, 149};
// A mnemonic is a single character, and 1 already belongs to the first row, so the tenth marks its
// 0.
constexpr std::array<std::string_view, 10> kAlarmNames{"ｱﾗｰﾑ&1", "ｱﾗｰﾑ&2", "ｱﾗｰﾑ&3", "ｱﾗｰﾑ&4", "ｱﾗｰﾑ&5",
                                                       "ｱﾗｰﾑ&6", "ｱﾗｰﾑ&7", "ｱﾗｰﾑ&8", "ｱﾗｰﾑ&9", "ｱﾗｰﾑ1&0"};

// Each row: its check box, the time and the comment.
constexpr std::array<ControlTemplate, 30> AlarmRows() {
    // Ten rows of three controls; the size, the loop limit and the factor 3 below have to change
    // together.
    std::array<ControlTemplate, 30> rows{};
    for (std::size_t n = 0; n < 10; ++n) {
        // The ids count rows from 1 while the tables count from 0: n = 0 gives ids 501, 511 and
        // 521, n = 9 gives 510, 520 and 530. The id ranges lie exactly ten apart, so an eleventh
        // check box would get 511, the id of the first time field.
        const int row = static_cast<int>(n) + 1;
        // Row n fills the slots 3n to 3n + 2, for example 6, 7 and 8 for n = 2. Keeping a row's
        // controls together makes the Tab key finish one alarm before it enters the next.
        rows[3 * n] =
            C(kAlarmEnableBox + row, K::AutoCheckBox, kTab, kAlarmNames[n], 7, kAlarmBoxY[n], 35, 10);
        rows[3 * n + 1] = C(kAlarmTimeField + row, K::Edit, kScrollingEdit, "", 46, kAlarmEditY[n], 35, 12);
        rows[3 * n + 2] =
            C(kAlarmCommentField + row, K::Edit, kScrollingEdit, "", 83, kAlarmEditY[n], 113, 12);
    }
    return rows;
}

// Holds 3 buttons, 2 column headings, 30 row controls and the Sound button, 36 in all. The Sound
// button is joined on last, so it is reached after the tenth alarm.
constexpr auto kAlarmControls =
    Join(Join(ButtonColumn(254, K::DefPushButton, kGroup | kTab),
              std::array{Label("時間", 48, 4, 31, 8), Label("コメント", 84, 4, 38, 8)}),
         Join(AlarmRows(), std::array{C(kSoundButton, K::PushButton, kTab, "ｻｳﾝﾄﾞ(&S)", 206, 147, 42, 14)}));

// --- ChimeDialog ---------------------------------------------------------------------------------------
constexpr auto kChimeControls =
    Join(ButtonColumn(186, K::DefPushButton, kGroup | kTab),
         std::array{
             C(kChimeEnableBox, K::AutoCheckBox, kTab, "チャイムの間隔(" KIRANDEL_PAIR("C", "ﾁ") ")", 10, 11,
               97, 9),
             C(kChime60Button, K::AutoRadioButton, kGroup | kTab, "&60分", 19, 23, 30, 11),
             C(kChime30Button, K::AutoRadioButton, 0, "&30分", 56, 23, 30, 11),
             C(kChime15Button, K::AutoRadioButton, 0, "&15分", 93, 23, 30, 11),
             C(kChimeHourlyBox, K::AutoCheckBox, kGroup | kTab, "決まった時間(" KIRANDEL_PAIR("H", "ﾏ") ")",
               10, 48, 98, 9),
             Label("毎時", 19, 63, 19, 8),
             C(kChimeTimeField, K::Edit, kEdit, "", 42, 62, 23, 11),
             Label("分", 69, 64, 16, 8),
             C(kSoundButton, K::PushButton, kTab, "ｻｳﾝﾄﾞ(&S)", 138, 62, 42, 14),
         });

// --- TimerDialog ---------------------------------------------------------------------------------------
constexpr auto kTimerControls =
    Join(ButtonColumn(190, K::PushButton, kGroup | kTab),
         std::array{
             C(kSoundButton, K::PushButton, kTab, "ｻｳﾝﾄﾞ(&S)", 142, 59, 42, 14),
             Label("ﾀｲﾏｰ(&T):", 7, 8, 34, 9),
             C(kTimerMinutesField, K::Edit, kEdit, "", 44, 6, 23, 12),
             Label("分", 82, 8, 10, 8),
             Label("ｺﾒﾝﾄ(&C):", 7, 24, 33, 8),
             C(kTimerMessageField, K::Edit, kScrollingEdit, "", 9, 36, 125, 12),
             C(kTimerStopButton, K::PushButton, kTab, "タイマーの停止", 9, 58, 126, 14),
             C(kTimerMinutesSpin, K::VScrollBar, 0, "", 68, 6, 8, 12),
         });

// --- SoundDialog ---------------------------------------------------------------------------------------
constexpr auto kSoundControls =
    Join(ButtonColumn(226, K::DefPushButton, kGroup | kTab),
         std::array{
             C(kTestButton, K::PushButton, kTab, "ﾃｽﾄ(&T)", 178, 66, 42, 14),
             Group(0, "サウンド", 5, 1, 163, 42),
             C(kBeepSoundButton, K::AutoRadioButton, kGroup | kTab, "ＢＥＥＰサウンド(&B)", 14, 13, 89, 9),
             C(kWaveSoundButton, K::AutoRadioButton, 0, "ＷＡＶＥサウンド(&W)", 14, 27, 89, 9),
             C(kBrowseButton, K::PushButton, kGroup | kTab, "参照(&S)", 110, 25, 45, 14),
             Label("ﾒﾛﾃﾞｨ", 8, 53, 25, 10),
             C(kMelodyField, K::Edit, kScrollingEdit, "", 36, 51, 133, 12),
             Label("ﾌｧｲﾙ", 7, 69, 26, 10),
             C(kWaveFileField, K::Edit, kScrollingEdit, "", 36, 68, 133, 12),
         });

// --- AboutBox ------------------------------------------------------------------------------------------
constexpr std::array kAboutControls{
    C(platform::IDOK, K::DefPushButton, kGroup | kTab, "OK", 46, 61, 38, 14),
    C(kHelpButton, K::DefPushButton, kTab, "ﾍﾙﾌﾟ(&H)", 100, 61, 38, 14),
    C(kNoControlId, K::CenteredText, 0, "キランデル for Windows 3.1", 29, 4, 128, 8),
    C(kNoControlId, K::CenteredText, 0, "Version " KIRANDEL_VERSION, 54, 16, 75, 8),
    ControlTemplate{kNoControlId, K::Icon, 0, kTavikoIconName, {8, 7, 18, 20}, kTavikoPng},
};

#undef KIRANDEL_PAIR

} // namespace

// A constexpr variable would normally be local to its source file; the extern declaration in the
// header, seen first, gives this and the following templates external linkage. A template missing
// there could not be used by name from other files.
constexpr DialogTemplate SetupDialog = Template("SetupDialog", "環境設定", 211, 134, kSetupControls);
constexpr DialogTemplate FormDialog = Template("FormDialog", "表示形式の設定", 305, 176, kFormControls);
// LocalDialog does not use ButtonColumn, because its list box comes first in the tab order. Its
// six buttons carry x = 143, that is 191 - 48, by hand and must be moved if the width changes.
constexpr DialogTemplate LocalDialog = Template("LocalDialog", "都市の設定", 191, 119, kLocalControls);
// The caption is set when the dialog opens.
constexpr DialogTemplate UpdateDialog = Template("UpdateDialog", "", 220, 168, kUpdateControls);
// The tenth row's fields end at y = 149 + 12 = 161, which leaves 3 units below them; another row
// would need a taller dialog.
constexpr DialogTemplate AlarmDialog = Template("AlarmDialog", "アラームの設定", 254, 164, kAlarmControls);
constexpr DialogTemplate ChimeDialog = Template("ChimeDialog", "チャイムの設定", 186, 80, kChimeControls);
constexpr DialogTemplate TimerDialog = Template("TimerDialog", "タイマーの設定", 190, 77, kTimerControls);
constexpr DialogTemplate SoundDialog = Template("SoundDialog", "サウンドの設定", 226, 83, kSoundControls);
// The two buttons are centred by hand: 46 units are free left of OK, and 184 - 138 = 46 right of
// Help.
constexpr DialogTemplate AboutBox = Template("AboutBox", "バージョン情報", 184, 81, kAboutControls);

// Walks a fixed list of the nine templates, so a new one is found only after it has been added
// here. The pointer refers to a constant that lives as long as the program; the caller neither
// frees nor changes it.
const platform::DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const DialogTemplate* t : {&SetupDialog, &FormDialog, &LocalDialog, &UpdateDialog, &AlarmDialog,
                                    &ChimeDialog, &TimerDialog, &SoundDialog, &AboutBox}) {
        // Compares the characters exactly, so upper and lower case matter: "aboutbox" does not
        // find "AboutBox".
        if (t->name == name) {
            return t;
        }
    }
    return nullptr;
}

} // namespace kirandel::resources
