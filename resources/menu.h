// The popup menu KirandelMenu: its items before the city list is appended.
#pragma once

#include <span>
#include <string_view>

namespace kirandel::resources {

struct MenuItemTemplate {
    int id = 0;            // command id; 0 for a separator
    std::string_view text; // UTF-8; "&" and the two-way mnemonic as in dialog texts; empty: separator
    bool separator = false;
};

struct MenuTemplate {
    std::string_view name;
    std::span<const MenuItemTemplate> items; // the items of its one popup, in order
};

extern const MenuTemplate KirandelMenu;

// Command ids of the menu.
inline constexpr int kCommandSetup = 100;
inline constexpr int kCommandForm = 101;
inline constexpr int kCommandLocal = 102;
inline constexpr int kCommandAlarm = 103;
inline constexpr int kCommandChime = 104;
inline constexpr int kCommandTimer = 105;
inline constexpr int kCommandCopy = 107;
inline constexpr int kCommandAbout = 108;
inline constexpr int kCommandQuit = 109;
// City i of the city table is command kCommandFirstCity + i.
inline constexpr int kCommandFirstCity = 110;

} // namespace kirandel::resources
