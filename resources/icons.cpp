// TAVIKO's image bytes and the MOVE cursor's pixels.
#include "resources/icons.h"

#include "taviko_png.h"

namespace kirandel::resources {

// Hands out the program's two images without copying: the icon as a view of the same PNG bytes
// that the version box template uses, the cursor as a reference to a constant picture made of text
// rows. Both stay valid for the whole run.
std::span<const unsigned char> TavikoIconPng() {
    return kTavikoPng;
}

const CursorImage& MoveCursor() {
    // The array type fixes the number of rows but not their length, so each string must be kept at
    // 32 characters by hand. The hot spot (16, 15) is the arrow's centre: its outline spans
    // columns 2 to 30 and rows 1 to 29, counted from 0.
    static constexpr CursorImage cursor{
        {
            "................................", "..............ooooo.............",
            "..............oXXXo.............", ".............ooXXXoo............",
            "............ooXXXXXoo...........", "...........ooXXXXXXXoo..........",
            "..........ooXXXXXXXXXoo.........", "..........oXXXXXXXXXXXo.........",
            "..........oooooXXXooooo.........", ".......ooo....oXXXo....ooo......",
            "......ooXo....oXXXo....oXoo.....", ".....ooXXo....oXXXo....oXXoo....",
            "....ooXXXo....oXXXo....oXXXoo...", "..oooXXXXooooooXXXooooooXXXXooo.",
            "..oXXXXXXXXXXXXXXXXXXXXXXXXXXXo.", "..oXXXXXXXXXXXXXXXXXXXXXXXXXXXo.",
            "..oXXXXXXXXXXXXXXXXXXXXXXXXXXXo.", "..oooXXXXooooooXXXooooooXXXXooo.",
            "....ooXXXo....oXXXo....oXXXoo...", ".....ooXXo....oXXXo....oXXoo....",
            "......ooXo....oXXXo....oXoo.....", ".......ooo....oXXXo....ooo......",
            "..........oooooXXXooooo.........", "..........oXXXXXXXXXXXo.........",
            "..........ooXXXXXXXXXoo.........", "...........ooXXXXXXXoo..........",
            "............ooXXXXXoo...........", ".............ooXXXoo............",
            "..............oXXXo.............", "..............ooooo.............",
            "................................", "................................",
        },
        16,
        15};
    return cursor;
}

} // namespace kirandel::resources
