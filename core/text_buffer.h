// A text of CP932 bytes with a fixed capacity, cut on character boundaries when it would overflow.
#pragma once

#include "cp932/cp932.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kirandel {

template <std::size_t Capacity>
class TextBuffer {
public:
    static_assert(Capacity > 0);
    // Bytes of text it holds at most; one byte of the capacity is the terminator.
    static constexpr std::size_t kMaxBytes = Capacity - 1;

    TextBuffer() { text_.reserve(kMaxBytes); }

    // Replaces the content; returns the length kept.
    std::size_t Assign(std::string_view text) {
        text_.assign(Cp932Prefix(text, kMaxBytes));
        return text_.size();
    }

    const std::string& Text() const { return text_; }
    std::size_t Length() const { return text_.size(); }

private:
    std::string text_;
};

} // namespace kirandel
