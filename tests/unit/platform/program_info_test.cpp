// --help and --version: which arguments ask for them, and what is printed.
#include "platform/program_info.h"

#include "kirandel_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kirandel::platform {
namespace {

struct InfoCase {
    const char* name;
    std::vector<const char*> args;
    // No value means that the arguments ask for neither text.
    std::optional<std::string> want;
};

void PrintTo(const InfoCase& c, std::ostream* out) {
    *out << c.name;
}

// Starting from a std::string lets + join the pieces, as two string literals cannot be added. The
// expected texts below are built from this line, so they follow the version by themselves.
const std::string kVersionLine = std::string("kirandel ") + KIRANDEL_VERSION + "\n";
const std::string kUsage = "Usage: kirandel [--help | --version]\n";

class ProgramInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(ProgramInfoTest, AnswersOnlyHelpAndVersion) {
    const InfoCase& c = GetParam();
    EXPECT_EQ(ProgramInfoRequested(c.args, "kirandel", kUsage), c.want);
}

// The last argument names each test after its row, so row names must be unique and made of
// letters, digits and underscores. The arguments are searched in order for an exact match:
// "-display" and ":1" are passed over until "--version" is met, while "--versions" and "--help=1"
// match nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramInfoTest,
    ::testing::Values(InfoCase{"NoArguments", {}, std::nullopt},
                      InfoCase{"Version", {"--version"}, kVersionLine},
                      InfoCase{"HelpEndsWithTheVersion", {"--help"}, kUsage + "\n" + kVersionLine},
                      // The toolkit's own arguments and anything else are no business of ours.
                      InfoCase{"ToolkitArguments", {"-display", ":1", "-platform", "xcb"}, std::nullopt},
                      InfoCase{"AfterOtherArguments", {"-display", ":1", "--version"}, kVersionLine},
                      InfoCase{"FirstOfTheTwoWins", {"--version", "--help"}, kVersionLine},
                      InfoCase{"OnlyTheWholeWord", {"--versions", "-help", "--help=1", "-v"}, std::nullopt}),
    [](const ::testing::TestParamInfo<InfoCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace kirandel::platform
