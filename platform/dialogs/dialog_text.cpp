// Dialog texts from UTF-8 and their mnemonics for the toolkit, and the toolkit's own Japanese texts.
#include "platform/dialogs/dialog_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace kirandel::platform {

namespace {

constexpr char16_t kPairStart = 0x1E;
constexpr char16_t kPairKana = 0x1F;

} // namespace

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
            out += u'&';
            out += text[i + 1];
            i += 1;
        }
        if (i + 1 < text.size() && text[i + 1] == QChar(kPairKana)) {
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
        if (toolkitText[i + 1] == u'&') {
            ++i;
            continue;
        }
        return toolkitText[i + 1].toUpper();
    }
    return {};
}

void UseJapaneseToolkitTexts() {
    // Once for each application object; tests may make more than one.
    static QPointer<QCoreApplication> loadedFor;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || loadedFor == application) {
        return;
    }
    loadedFor = application;
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace kirandel::platform
