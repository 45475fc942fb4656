// Readable literals in tests: UTF-8 to the CP932 bytes the program holds, and back for messages.
#pragma once

#include <string>

namespace kirandel::testing {

std::string Sjis(const std::string& utf8);
std::string Utf8(const std::string& cp932);

} // namespace kirandel::testing
