// CP932 bytes <-> QString, at the toolkit's edge.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace kirandel::platform {

// Bytes that are not CP932 show as U+FFFD.
QString FromCp932(std::string_view bytes);

// Empty when a character has no CP932 form (such a character is refused where it is typed).
std::optional<std::string> ToCp932(const QString& text);

} // namespace kirandel::platform
