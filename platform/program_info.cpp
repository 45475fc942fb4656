// --help and --version.
#include "platform/program_info.h"

#include "kirandel_version.h"

#include <cstdio>
#include <vector>

namespace kirandel::platform {

// Answers --help and --version: ProgramInfoRequested scans the arguments in order and only builds
// the text, and AnswerProgramInfo prints it and tells the caller whether to end.
std::optional<std::string> ProgramInfoRequested(std::span<const char* const> args, std::string_view program,
                                                std::string_view usage) {
    const std::string version = std::string(program) + " " + KIRANDEL_VERSION + "\n";
    for (const char* arg : args) {
        // A string_view must not be built from a null pointer, so a null argument counts as an
        // empty one.
        const std::string_view a = arg != nullptr ? arg : "";
        if (a == "--version") {
            return version;
        }
        if (a == "--help") {
            return std::string(usage) + "\n" + version;
        }
    }
    return std::nullopt;
}

bool AnswerProgramInfo(int argc, char** argv, std::string_view program, std::string_view usage) {
    // Also covers an argc of 0, where the range below would start past its end.
    if (argc <= 1) {
        return false;
    }
    const std::vector<const char*> args(argv + 1, argv + argc);
    const auto text = ProgramInfoRequested(args, program, usage);
    if (!text) {
        return false;
    }
    std::fwrite(text->data(), 1, text->size(), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace kirandel::platform
