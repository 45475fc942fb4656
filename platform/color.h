// The one colour type of the program: what the clock paints with and what owner-drawn items carry.
#pragma once

#include <cstdint>

namespace kirandel::platform {

// A colour with red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

} // namespace kirandel::platform
