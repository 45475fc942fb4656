// The two arguments both programs answer before anything else: --help and --version.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kirandel::platform {

// The text to print when the arguments ask for the usage or the version (the first of the two
// that comes), else nothing: every other argument is the toolkit's or ignored. `args` are the
// arguments after the program's name; `usage` is the program's usage, the version line follows it.
std::optional<std::string> ProgramInfoRequested(std::span<const char* const> args, std::string_view program,
                                                std::string_view usage);

// ProgramInfoRequested on main's arguments; prints the text to standard output. True when the
// program should now end with exit code 0.
bool AnswerProgramInfo(int argc, char** argv, std::string_view program, std::string_view usage);

} // namespace kirandel::platform
