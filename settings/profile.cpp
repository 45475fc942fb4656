// Parsing, reading and editing of profile files, byte for byte outside the lines a write owns.
#include "settings/profile.h"

#include "cp932/cp932.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace kirandel {

namespace {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool IsWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF; // the second byte's range
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether a file without a byte-order mark is UTF-8. Japanese text takes three bytes a character in
// UTF-8. A text of two-byte characters only may as well be CP932 half-width katakana ("ﾃｽ" is also
// "ý"), so it counts as UTF-8 only when CP932 holds each of its characters (Greek, Cyrillic).
bool ReadsAsUtf8(std::string_view body) {
    if (!HasNonAscii(body) || !IsWellFormedUtf8(body)) {
        return false;
    }
    const bool wide =
        std::any_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
    return wide || TryCp932FromUtf8(body).has_value();
}

// In CP932 a byte of 0x80 or more may open a double-byte character whose second byte looks like ASCII;
// in UTF-8 no byte of a character does.
bool OpensPair(unsigned char byte, bool utf8) {
    return !utf8 && IsCp932LeadByte(byte);
}

// ASCII letters folded; the second byte of a double-byte character is left alone, since it may fall in
// the range of the ASCII letters.
std::string FoldCase(std::string_view name, bool utf8) {
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (OpensPair(byte, utf8)) {
            ++i;
        } else if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return folded;
}

std::string KeyId(std::string_view foldedSection, std::string_view key, bool utf8) {
    std::string id(foldedSection);
    id += '\n'; // never part of a name: names live inside one line
    id += FoldCase(key, utf8);
    return id;
}

// The closing bracket of a section header; a double-byte character may carry ']' as its second byte.
std::size_t FindClosingBracket(std::string_view line, std::size_t from, bool utf8) {
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == ']') {
            return i;
        }
        if (OpensPair(static_cast<unsigned char>(line[i]), utf8)) {
            ++i;
        }
    }
    return std::string_view::npos;
}

std::string OneLine(std::string_view value) {
    std::string line(value);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; }, ' ');
    return line;
}

// A value up to a NUL byte, without the blanks around it and one pair of enclosing quotes.
std::string_view UnquotedValue(std::string_view raw) {
    raw = raw.substr(0, raw.find('\0'));
    raw = TrimBlanks(raw);
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    return raw;
}

} // namespace

std::string ProfileValueText(std::string_view raw, std::size_t maxBytes) {
    return std::string(Cp932Prefix(UnquotedValue(raw), maxBytes));
}

std::int16_t ProfileValueInt(std::string_view raw) {
    const std::string text = ProfileValueText(raw, raw.size());
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) {
        ++i;
    }
    std::uint32_t value = 0; // wraps like the 32-bit accumulator; only the low 16 bits are kept
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

Profile::Profile(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view all(bytes_);
    const bool marked = all.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    const std::string_view body = all.substr(marked ? kUtf8Mark.size() : 0);
    utf8_ = marked ? IsWellFormedUtf8(body) : ReadsAsUtf8(body);
    if (const std::size_t firstBreak = all.find('\n'); firstBreak != std::string_view::npos) {
        lineBreak_ = firstBreak > 0 && all[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    }

    Section* current = nullptr; // null outside any section and in a repeated one
    std::string currentName;
    std::size_t pos = marked ? kUtf8Mark.size() : 0; // the mark is no part of the first line
    while (pos < all.size()) {
        const std::size_t newline = all.find('\n', pos);
        const std::size_t lineEnd = newline == std::string_view::npos ? all.size() : newline + 1;
        std::size_t contentEnd = newline == std::string_view::npos ? all.size() : newline;
        if (contentEnd > pos && all[contentEnd - 1] == '\r' && newline != std::string_view::npos) {
            --contentEnd;
        }
        const std::string_view line = all.substr(pos, contentEnd - pos);
        std::size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) {
            ++start;
        }

        if (start < line.size() && line[start] == '[') {
            if (const std::size_t close = FindClosingBracket(line, start + 1, utf8_);
                close != std::string_view::npos) {
                currentName = FoldCase(TrimBlanks(line.substr(start + 1, close - start - 1)), utf8_);
                const auto [it, inserted] = sections_.try_emplace(currentName, Section{lineEnd});
                current = inserted ? &it->second : nullptr;
            }
        } else if (start < line.size() && line[start] != ';' && current != nullptr) {
            if (const std::size_t equals = line.find('=', start); equals != std::string_view::npos) {
                const std::string_view key = TrimBlanks(line.substr(start, equals - start));
                if (!key.empty()) {
                    const std::size_t valueBegin = pos + equals + 1;
                    keys_.try_emplace(KeyId(currentName, key, utf8_), KeyLine{valueBegin, pos + line.size()});
                    current->insertAt = lineEnd;
                }
            }
        }
        pos = lineEnd;
    }
}

std::optional<std::string_view> Profile::RawValue(std::string_view section, std::string_view key) const {
    const auto it = keys_.find(KeyId(FoldCase(InFileEncoding(section), utf8_), InFileEncoding(key), utf8_));
    if (it == keys_.end()) {
        return std::nullopt;
    }
    return std::string_view(bytes_).substr(it->second.valueBegin,
                                           it->second.valueEnd - it->second.valueBegin);
}

std::string Profile::ReadText(std::string_view section, std::string_view key, std::string_view defaultText,
                              std::size_t maxBytes) const {
    const auto raw = RawValue(section, key);
    return raw ? ValueText(*raw, maxBytes) : std::string(Cp932Prefix(defaultText, maxBytes));
}

std::string Profile::InFileEncoding(std::string_view cp932) const {
    return utf8_ && HasNonAscii(cp932) ? Utf8FromCp932(cp932) : std::string(cp932);
}

std::string Profile::ValueText(std::string_view raw, std::size_t maxBytes) const {
    if (!utf8_) {
        return ProfileValueText(raw, maxBytes);
    }
    std::string text = Cp932FromUtf8(UnquotedValue(raw));
    CutCp932(text, maxBytes);
    return text;
}

std::int16_t Profile::ReadInt(std::string_view section, std::string_view key,
                              std::int16_t defaultValue) const {
    const auto raw = RawValue(section, key);
    return raw ? ProfileValueInt(*raw) : defaultValue;
}

std::string Profile::WithWrites(std::span<const ProfileWrite> writes) const {
    // A splice of the original bytes: [begin, end) becomes `text`. Insertions have begin == end and are
    // kept in the order they were made.
    struct Splice {
        std::size_t begin;
        std::size_t end;
        std::string text;
        bool newLine; // a whole new line: it needs a line break before it at the end of the file
    };
    std::vector<Splice> splices;
    std::map<std::string, std::size_t> spliceOfKey; // a key written twice keeps only its last value
    struct NewSection {
        std::string header;
        std::vector<std::pair<std::string, std::string>> keys; // folded name, line
        std::map<std::string, std::size_t> keyIndex;
    };
    std::vector<NewSection> newSections;
    std::map<std::string, std::size_t> newSectionIndex;

    for (const ProfileWrite& write : writes) {
        const std::string sectionName = InFileEncoding(write.section);
        const std::string keyName = InFileEncoding(write.key);
        const std::string section = FoldCase(sectionName, utf8_);
        const std::string id = KeyId(section, keyName, utf8_);
        const std::string cp932Value = OneLine(write.value);
        const std::string value = InFileEncoding(cp932Value);
        const std::string line = keyName + "=" + value;

        if (const auto known = spliceOfKey.find(id); known != spliceOfKey.end()) {
            Splice& splice = splices[known->second];
            splice.text = splice.newLine ? line + std::string(lineBreak_) : value;
        } else if (const auto key = keys_.find(id); key != keys_.end()) {
            // Keep the blanks after '=', so a hand-aligned "key = value" stays aligned.
            std::size_t begin = key->second.valueBegin;
            while (begin < key->second.valueEnd && IsBlank(bytes_[begin])) {
                ++begin;
            }
            if (begin == key->second.valueEnd) {
                begin = key->second.valueBegin;
            }
            const std::string_view old(bytes_.data() + begin, key->second.valueEnd - begin);
            // In UTF-8, a character CP932 lacks reads as "?"; written back unchanged, it keeps its bytes.
            const bool unchanged = utf8_ && Cp932FromUtf8(old) == cp932Value;
            spliceOfKey.emplace(id, splices.size());
            splices.push_back({begin, key->second.valueEnd, unchanged ? std::string(old) : value, false});
        } else if (const auto existing = sections_.find(section); existing != sections_.end()) {
            spliceOfKey.emplace(id, splices.size());
            const std::size_t at = existing->second.insertAt;
            splices.push_back({at, at, line + std::string(lineBreak_), true});
        } else {
            auto [it, inserted] = newSectionIndex.try_emplace(section, newSections.size());
            if (inserted) {
                newSections.push_back({"[" + sectionName + "]", {}, {}});
            }
            NewSection& block = newSections[it->second];
            const std::string folded = FoldCase(keyName, utf8_);
            if (const auto seen = block.keyIndex.find(folded); seen != block.keyIndex.end()) {
                block.keys[seen->second].second = line;
            } else {
                block.keyIndex.emplace(folded, block.keys.size());
                block.keys.emplace_back(folded, line);
            }
        }
    }

    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(bytes_.size() + 64 * writes.size());
    const auto breakLastLine = [&] {
        if (!out.empty() && out.back() != '\n' && out != kUtf8Mark) {
            out += lineBreak_;
        }
    };
    std::size_t copied = 0;
    for (const Splice& splice : splices) {
        out.append(bytes_, copied, splice.begin - copied);
        if (splice.newLine) {
            breakLastLine(); // the last line of the file may have had no line break
        }
        out += splice.text;
        copied = splice.end;
    }
    out.append(bytes_, copied, std::string::npos);
    for (const NewSection& block : newSections) {
        breakLastLine();
        out += block.header;
        out += lineBreak_;
        for (const auto& key : block.keys) {
            out += key.second;
            out += lineBreak_;
        }
    }
    return out;
}

} // namespace kirandel
