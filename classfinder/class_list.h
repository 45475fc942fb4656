// The list of class names KL_SPOT has seen, and what one tick does with the active window's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace klspot {

// The list holds at most this many names, as list-box item indices are signed 16-bit numbers; the name
// after them is answered with the out-of-memory message.
inline constexpr std::size_t kMaxListedNames = 32767;
// A class name is read into 128 bytes.
inline constexpr std::size_t kClassNameMaxBytes = 127;

// Index of the first item, searching from `start` + 1 round to `start`, that begins with `prefix`
// ignoring ASCII case; -1 when none does.
int FindPrefix(const std::vector<std::string>& items, std::string_view prefix, int start = 0);

enum class TickOutcome {
    Nothing,     // no name, a "#" name, or one already listed
    Added,       // appended at the end
    OutOfMemory, // the list is full: stop watching
};

struct TickResult {
    TickOutcome outcome = TickOutcome::Nothing;
    int index = -1; // of the added item
};

// One tick: `className` is the active window's class (empty when there is none).
TickResult AddClassName(std::vector<std::string>& items, std::string_view className);

} // namespace klspot
