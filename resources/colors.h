// The clock's sixteen colours, which ForeColor and BackColor index.
#pragma once

#include "platform/color.h"

#include <array>
#include <cstdint>

namespace kirandel::resources {

using platform::Rgb;

// The environment dialog lists them in this order.
inline constexpr std::array<platform::ColorRef, 16> ColorTable{
    Rgb(0, 0, 0),       Rgb(0, 0, 255),   Rgb(0, 255, 0),   Rgb(0, 255, 255),
    Rgb(255, 0, 0),     Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255),
    Rgb(128, 128, 128), Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128),
    Rgb(128, 0, 0),     Rgb(128, 0, 128), Rgb(128, 128, 0), Rgb(192, 192, 192),
};

// What the clock paints with for an index outside the table (a hand-edited file).
inline constexpr std::int16_t kDefaultForeColor = 0;
inline constexpr std::int16_t kDefaultBackColor = 7;

} // namespace kirandel::resources
