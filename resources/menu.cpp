// KirandelMenu's items, the city list not included.
#include "resources/menu.h"

#include <array>

namespace kirandel::resources {

namespace {

// Builds the fixed part of the popup menu as a constant table. The letter stays a literal of its
// own because a hex escape swallows all hex digits after it: "\x1EF" would be read as one
// character.
#define KIRANDEL_PAIR(letter, kana) "\x1E" letter "\x1F" kana

constexpr MenuItemTemplate kSeparator{0, "", true};

// The order here is the order on screen. The closing separator divides the commands from the
// cities appended after it.
constexpr std::array kItems{
    MenuItemTemplate{kCommandSetup, "環境設定(&S)...", false},
    MenuItemTemplate{kCommandForm, "表示形式(" KIRANDEL_PAIR("F", "ﾌ") ")...", false},
    MenuItemTemplate{kCommandLocal, "都市の設定(" KIRANDEL_PAIR("L", "ﾛ") ")...", false},
    kSeparator,
    MenuItemTemplate{kCommandAlarm, "アラーム(" KIRANDEL_PAIR("B", "ﾍ") ")...", false},
    MenuItemTemplate{kCommandChime, "チャイム(" KIRANDEL_PAIR("M", "ﾁ") ")...", false},
    MenuItemTemplate{kCommandTimer, "タイマー(" KIRANDEL_PAIR("T", "ﾀ") ")...", false},
    MenuItemTemplate{kCommandCopy, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに複写(" KIRANDEL_PAIR("C", "ｺ") ")", false},
    kSeparator,
    MenuItemTemplate{kCommandAbout, "バージョン情報(" KIRANDEL_PAIR("A", "ｱ") ")...", false},
    MenuItemTemplate{kCommandQuit, "キランデルの終了(" KIRANDEL_PAIR("X", "ｼ") ")", false},
    kSeparator,
};

#undef KIRANDEL_PAIR

} // namespace

// Only views kItems, which therefore needs static storage.
constexpr MenuTemplate KirandelMenu{"KirandelMenu", kItems};

} // namespace kirandel::resources
