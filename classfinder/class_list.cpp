// Class names: a case-blind prefix search over the whole list, and the rules for adding one.
#include "classfinder/class_list.h"

namespace klspot {

namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (FoldAscii(text[i]) != FoldAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

int FindPrefix(const std::vector<std::string>& items, std::string_view prefix, int start) {
    const auto count = static_cast<int>(items.size());
    if (count == 0) {
        return -1;
    }
    if (start < 0 || start >= count) {
        start = count - 1; // an out-of-range start searches from the first item
    }
    for (int step = 1; step <= count; ++step) {
        const int i = (start + step) % count;
        if (StartsWithFolded(items[static_cast<std::size_t>(i)], prefix)) {
            return i;
        }
    }
    return -1;
}

TickResult AddClassName(std::vector<std::string>& items, std::string_view className) {
    className = className.substr(0, kClassNameMaxBytes);
    // "#" names are the system's numbered classes, our own dialog among them: never listed.
    if (className.empty() || className.front() == '#' || FindPrefix(items, className) >= 0) {
        return {};
    }
    if (items.size() >= kMaxListedNames) {
        return {TickOutcome::OutOfMemory, -1};
    }
    items.emplace_back(className);
    return {TickOutcome::Added, static_cast<int>(items.size()) - 1};
}

} // namespace klspot
