// Text helpers for tests.
#include "tests/support/sjis.h"

#include "cp932/cp932.h"

namespace kirandel::testing {

std::string Sjis(const std::string& utf8) {
    return Cp932FromUtf8(utf8);
}

std::string Utf8(const std::string& cp932) {
    return Utf8FromCp932(cp932);
}

} // namespace kirandel::testing
