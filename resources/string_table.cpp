// The texts of the string table.
#include "resources/string_table.h"

namespace kirandel::resources {

// Picks the text with a switch over the id. The results are views of string literals, so callers
// may keep them without copying; a new id needs its own case.
std::string_view StringTableText(int id) {
    switch (id) {
    case kStringQuit:
        return "キランデルを終了します.\nよろしいですか?";
    case kStringDeleteCity:
        return "指定の都市を削除します.\nよろしいですか?";
    case kStringNoClassName:
        return "クラス名を入力してください.";
    case kStringNoCityName:
        return "都市名を入力してください.";
    case kStringNoDaylightMonth:
        return "サマータイムの指定月を入力してください.";
    default:
        return {};
    }
}

} // namespace kirandel::resources
