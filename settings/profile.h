// A private profile file (sections of key=value lines of CP932 text) parsed once, read and edited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kirandel {

// One key to set: its section, its name and the new value.
struct ProfileWrite {
    std::string section;
    std::string key;
    std::string value;

    bool operator==(const ProfileWrite&) const = default;
};

// A value as the profile functions hand it out: up to a NUL byte, blanks around it removed, one pair
// of enclosing single or double quotes removed, cut to `maxBytes` without splitting a character.
std::string ProfileValueText(std::string_view raw, std::size_t maxBytes);

// The decimal integer at the start of a value, minus sign included, in 16 bits; 0 without digits.
std::int16_t ProfileValueInt(std::string_view raw);

// Names of sections and keys match without regard to ASCII case; the first section of a name and the
// first key of a name in it are the ones read and written, later duplicates are left alone.
//
// The file is CP932, or UTF-8 when it begins with a UTF-8 byte-order mark or is valid UTF-8 holding
// non-ASCII text (as today's editors save it) that cannot be CP932 half-width katakana. Values go in and out
// as CP932 either way; a UTF-8 file keeps its encoding and its mark, and a value whose CP932 form is
// unchanged keeps its bytes, so a character that CP932 lacks survives the write.
class Profile {
public:
    Profile() = default;
    explicit Profile(std::string bytes);

    const std::string& Bytes() const { return bytes_; }
    bool IsUtf8() const { return utf8_; }

    // Everything after the '=' of the key's line, untouched (in the file's encoding); nothing when the
    // section or key is missing.
    std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;

    // The key's text (see ProfileValueText), or `defaultText` when the key is missing.
    std::string ReadText(std::string_view section, std::string_view key, std::string_view defaultText,
                         std::size_t maxBytes) const;

    // The key's integer (see ProfileValueInt), or `defaultValue` when the key is missing.
    std::int16_t ReadInt(std::string_view section, std::string_view key, std::int16_t defaultValue) const;

    // The file with every write applied in order: a present key gets the new value in its own line, a
    // missing one a new line after the last key of its section, a missing section a new block at the
    // end. Every other byte stays as it is. Line breaks and NUL bytes in a value become blanks, so a
    // value always stays on its own line.
    std::string WithWrites(std::span<const ProfileWrite> writes) const;

private:
    struct KeyLine {
        std::size_t valueBegin; // just after '='
        std::size_t valueEnd;   // before the line break
    };
    struct Section {
        std::size_t insertAt; // just after the last key line, or after the header
    };

    // A CP932 name or value as the file spells it.
    std::string InFileEncoding(std::string_view cp932) const;
    // The CP932 text of a value as it stands in the file.
    std::string ValueText(std::string_view raw, std::size_t maxBytes) const;

    std::string bytes_;
    bool utf8_ = false;
    std::string_view lineBreak_ = "\n"; // what new lines end with: the file's own style
    std::unordered_map<std::string, Section> sections_;
    std::unordered_map<std::string, KeyLine> keys_; // "section\nkey", both folded to lower case
};

} // namespace kirandel
