// The program's string table, ids 1 to 5.
#pragma once

#include <string_view>

namespace kirandel::resources {

inline constexpr int kStringQuit = 1;
inline constexpr int kStringDeleteCity = 2;
inline constexpr int kStringNoClassName = 3;
inline constexpr int kStringNoCityName = 4;
inline constexpr int kStringNoDaylightMonth = 5;

// The text of a string id in UTF-8 (a line feed breaks a message box line); empty for an unknown id.
std::string_view StringTableText(int id);

} // namespace kirandel::resources
