// CP932 through Qt's ICU converter ("windows-31j" is CP932 with its NEC and IBM extensions).
#include "text_codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kirandel::platform {

namespace {

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

QString FromCp932(std::string_view bytes) {
    QStringDecoder decoder("windows-31j");
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> ToCp932(const QString& text) {
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder(text);
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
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
