// Mnemonic conversion and CP932 cuts for dialog texts.
#include "dialog_text.h"

#include "text_codec.h"

namespace kirandel::platform {

namespace {

// Converts control texts to the toolkit's "&" mnemonics, finds the letter so marked, and installs
// Qt's Japanese translation. MnemonicLetter expects text in the form MnemonicText returns.
constexpr char16_t kPairStart = 0x1E;
constexpr char16_t kPairKana = 0x1F;

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

QString MnemonicText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QChar(kPairStart)) {
            out += text[i];
            continue;
        }
        // 0x1E L 0x1F K: the Latin letter carries the mnemonic, the kana is dropped.
        if (i + 1 < text.size()) {
            // 0x1E, F, 0x1F, one kana, then "abc" becomes "&Fabc". A 0x1E at the very end is
            // dropped.
            out += u'&';
            out += text[i + 1];
            i += 1;
        }
        if (i + 1 < text.size() && text[i + 1] == QChar(kPairKana)) {
            // Skips the separator and its kana, or the separator alone when the text ends there.
            i += (i + 2 < text.size()) ? 2 : 1;
        }
    }
    return out;
}

QChar MnemonicLetter(const QString& toolkitText) {
    for (qsizetype i = 0; i + 1 < toolkitText.size(); ++i) {
        if (toolkitText[i] != u'&') {
            continue;
        }
        // "&&" stands for a literal ampersand, so both are skipped: "A&&B &C" yields C.
        if (toolkitText[i + 1] == u'&') {
            ++i;
            continue;
        }
        return toolkitText[i + 1].toUpper();
    }
    return {};
}

std::string Cp932Lossy(const QString& text) {
    if (auto whole = ToCp932(text)) {
        return *whole;
    }
    std::string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const auto one = ToCp932(text.mid(i, length));
        out += one ? *one : std::string("?");
        i += length - 1;
    }
    return out;
}

std::size_t Cp932Bytes(const QString& text) {
    return Cp932Lossy(text).size();
}

std::string CutCp932Bytes(std::string_view bytes, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t width =
            (IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()) ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
    }
    return std::string(bytes.substr(0, i));
}

} // namespace kirandel::platform
