// Parsing, reading and editing of profile files, byte for byte outside the lines a write owns.
#include "profile.h"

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

// ASCII letters folded; the second byte of a double-byte character is left alone, since it may fall in
// the range of the ASCII letters.
std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (IsCp932LeadByte(byte)) {
            ++i;
        } else if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return folded;
}

std::string KeyId(std::string_view foldedSection, std::string_view key) {
    std::string id(foldedSection);
    id += '\n'; // never part of a name: names live inside one line
    id += FoldCase(key);
    return id;
}

// The closing bracket of a section header; a double-byte character may carry ']' as its second byte.
std::size_t FindClosingBracket(std::string_view line, std::size_t from) {
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == ']') {
            return i;
        }
        if (IsCp932LeadByte(static_cast<unsigned char>(line[i]))) {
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

} // namespace

std::string ProfileValueText(std::string_view raw, std::size_t maxBytes) {
    raw = raw.substr(0, raw.find('\0'));
    raw = TrimBlanks(raw);
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    return std::string(Cp932Prefix(raw, maxBytes));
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
    if (const std::size_t firstBreak = all.find('\n'); firstBreak != std::string_view::npos) {
        lineBreak_ = firstBreak > 0 && all[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    }

    Section* current = nullptr; // null outside any section and in a repeated one
    std::string currentName;
    std::size_t pos = 0;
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
            if (const std::size_t close = FindClosingBracket(line, start + 1);
                close != std::string_view::npos) {
                currentName = FoldCase(TrimBlanks(line.substr(start + 1, close - start - 1)));
                const auto [it, inserted] = sections_.try_emplace(currentName, Section{lineEnd});
                current = inserted ? &it->second : nullptr;
            }
        } else if (start < line.size() && line[start] != ';' && current != nullptr) {
            if (const std::size_t equals = line.find('=', start); equals != std::string_view::npos) {
                const std::string_view key = TrimBlanks(line.substr(start, equals - start));
                if (!key.empty()) {
                    const std::size_t valueBegin = pos + equals + 1;
                    keys_.try_emplace(KeyId(currentName, key), KeyLine{valueBegin, pos + line.size()});
                    current->insertAt = lineEnd;
                }
            }
        }
        pos = lineEnd;
    }
}

std::optional<std::string_view> Profile::RawValue(std::string_view section, std::string_view key) const {
    const auto it = keys_.find(KeyId(FoldCase(section), key));
    if (it == keys_.end()) {
        return std::nullopt;
    }
    return std::string_view(bytes_).substr(it->second.valueBegin,
                                           it->second.valueEnd - it->second.valueBegin);
}

std::string Profile::ReadText(std::string_view section, std::string_view key, std::string_view defaultText,
                              std::size_t maxBytes) const {
    const auto raw = RawValue(section, key);
    return raw ? ProfileValueText(*raw, maxBytes) : std::string(Cp932Prefix(defaultText, maxBytes));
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
        const std::string section = FoldCase(write.section);
        const std::string id = KeyId(section, write.key);
        const std::string value = OneLine(write.value);
        const std::string line = write.key + "=" + value;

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
            spliceOfKey.emplace(id, splices.size());
            splices.push_back({begin, key->second.valueEnd, value, false});
        } else if (const auto existing = sections_.find(section); existing != sections_.end()) {
            spliceOfKey.emplace(id, splices.size());
            const std::size_t at = existing->second.insertAt;
            splices.push_back({at, at, line + std::string(lineBreak_), true});
        } else {
            auto [it, inserted] = newSectionIndex.try_emplace(section, newSections.size());
            if (inserted) {
                newSections.push_back({"[" + write.section + "]", {}, {}});
            }
            NewSection& block = newSections[it->second];
            const std::string folded = FoldCase(write.key);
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
        if (!out.empty() && out.back() != '\n') {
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
