// CP932 bytes <-> QString through the program's one CP932 conversion, so a text typed in a dialog, stored
// in kirandel.ini and shown by the clock reads the same everywhere.
#include "text_codec.h"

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
