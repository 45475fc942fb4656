// CP932 bytes <-> QString through the program's one CP932 conversion, so a text typed in a dialog, stored
// in kirandel.ini and shown by the clock reads the same everywhere.
#include "platform/text_codec.h"

#include "cp932/cp932.h"

#include <QByteArray>

namespace kirandel::platform {

namespace {

std::string Utf8Of(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

} // namespace

QString FromCp932(std::string_view bytes) {
    const std::string utf8 = Utf8FromCp932(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<QString> FromCp932Changed(std::string_view before, const QString& beforeText,
                                        std::string_view after) {
    if (before.size() != after.size()) {
        return std::nullopt;
    }
    QString text = beforeText;
    qsizetype character = 0;
    const auto byte = [](std::string_view bytes, std::size_t i) {
        return static_cast<unsigned char>(bytes[i]);
    };
    // A byte below 0x80 is never a lead byte, so a change among them leaves every boundary in place;
    // each character, of one byte or two, is one code unit.
    for (std::size_t i = 0; i < after.size(); ++character) {
        if (character >= text.size()) {
            return std::nullopt;
        }
        if (IsCp932LeadByte(byte(after, i)) && i + 1 < after.size()) {
            if (before.substr(i, 2) != after.substr(i, 2)) {
                return std::nullopt;
            }
            i += 2;
            continue;
        }
        if (byte(before, i) != byte(after, i)) {
            if (byte(before, i) >= 0x80 || byte(after, i) >= 0x80) {
                return std::nullopt;
            }
            text[character] = QChar(byte(after, i));
        }
        ++i;
    }
    if (character != text.size()) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ToCp932(const QString& text) {
    return TryCp932FromUtf8(Utf8Of(text));
}

std::string Cp932Lossy(const QString& text) {
    return Cp932FromUtf8(Utf8Of(text));
}

std::size_t Cp932Bytes(const QString& text) {
    return Cp932Lossy(text).size();
}

std::string CutCp932Bytes(std::string_view bytes, std::size_t maxBytes) {
    return std::string(Cp932Prefix(bytes, maxBytes));
}

} // namespace kirandel::platform
