// The program's icon TAVIKO (window, desktop and version box) and the cursor MOVE.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kirandel::resources {

inline constexpr std::string_view kTavikoIconName = "TAVIKO";

// TAVIKO as a 128 x 128 PNG file.
std::span<const unsigned char> TavikoIconPng();

// MOVE: a 32 x 32 four-headed arrow, row by row; 'X' black, 'o' white, '.' transparent.
struct CursorImage {
    std::array<std::string_view, 32> rows;
    int hotX = 0;
    int hotY = 0;
};

const CursorImage& MoveCursor();

} // namespace kirandel::resources
