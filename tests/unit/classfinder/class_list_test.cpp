// The class finder's list rules: case-blind prefix search and what a tick adds.
#include "classfinder/class_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klspot {
namespace {

using Names = std::vector<std::string>;

TEST(ClassList, FindPrefixIgnoresCaseAndSearchesTheWholeList) {
    const Names items = {"Notepad", "XTerm", "ScreenSaverWindow"};
    struct {
        const char* prefix;
        int start;
        int found;
    } const cases[] = {
        {"notepad", 0, 0}, // reached last: the search starts after `start` and wraps round
        {"XTERM", 0, 1},     {"screensaver", 0, 2}, {"Note", 2, 0}, {"x", 1, 1},
        {"Notepad2", 0, -1}, {"Term", 0, -1},       {"", 0, 1},     {"xterm", 7, 1}, // out-of-range start
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindPrefix(items, c.prefix, c.start), c.found) << c.prefix << " from " << c.start;
    }
    EXPECT_EQ(FindPrefix({}, "a"), -1);
}

TEST(ClassList, TicksAddEachNewNameOnceInTheOrderSeen) {
    struct {
        const char* seen;
        TickOutcome outcome;
    } const ticks[] = {
        {"A", TickOutcome::Added},        {"B", TickOutcome::Added},
        {"A", TickOutcome::Nothing},      // already listed
        {"b", TickOutcome::Nothing},      // case variants are the same name
        {"", TickOutcome::Nothing},       // no active window
        {"#32770", TickOutcome::Nothing}, // the system's numbered classes, the finder's own among them
        {"ABCD", TickOutcome::Added},     {"ABC", TickOutcome::Nothing}, // the beginning of a listed name
    };
    Names names;
    for (const auto& tick : ticks) {
        EXPECT_EQ(AddClassName(names, tick.seen).outcome, tick.outcome) << tick.seen;
    }
    EXPECT_EQ(names, (Names{"A", "B", "ABCD"}));
}

TEST(ClassList, LongerNamesThatBeginWithAListedOneAreAdded) {
    Names names = {"ABCD"};
    const TickResult result = AddClassName(names, "ABCDE");
    EXPECT_EQ(result.outcome, TickOutcome::Added);
    EXPECT_EQ(result.index, 1);
    EXPECT_EQ(AddClassName(names, "abc").outcome, TickOutcome::Nothing);
}

TEST(ClassList, NamesAreReadIntoOneHundredAndTwentyEightBytes) {
    Names names;
    AddClassName(names, std::string(200, 'x'));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), kClassNameMaxBytes);
}

TEST(ClassList, AFullListAnswersOutOfMemoryAndKeepsWhatItHolds) {
    Names names;
    for (std::size_t i = 0; i < kMaxListedNames; ++i) {
        names.push_back("n" + std::to_string(i) + ".");
    }
    EXPECT_EQ(AddClassName(names, "Another").outcome, TickOutcome::OutOfMemory);
    EXPECT_EQ(names.size(), kMaxListedNames);
    EXPECT_EQ(AddClassName(names, "n12.").outcome, TickOutcome::Nothing); // listed names are still found
}

} // namespace
} // namespace klspot
