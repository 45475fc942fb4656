// CP932 through Qt's ICU converter ("windows-31j" is CP932 with its NEC and IBM extensions).
#include "text_codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kirandel::platform {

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

} // namespace kirandel::platform
