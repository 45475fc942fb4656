// Help pages opened through the desktop's URL handler, which finds the user's browser.
#include "help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kirandel::platform {

QString HelpDirectory() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/kirandel/help"));
}

QString HelpPage(std::string_view helpFile, unsigned command, std::uint32_t data) {
    // Only the base name of the file counts: "kirandel.hlp" is "kirandel" here.
    const QString base =
        QFileInfo(QString::fromUtf8(helpFile.data(), static_cast<qsizetype>(helpFile.size())))
            .completeBaseName();
    if (base.isEmpty()) {
        return {};
    }
    const QDir dir(HelpDirectory());
    if (command == HELP_CONTEXT) {
        const QString page = dir.filePath(QStringLiteral("%1-%2.html").arg(base).arg(data));
        if (QFileInfo::exists(page)) {
            return page;
        }
    }
    const QString index = dir.filePath(base + QStringLiteral(".html"));
    return QFileInfo::exists(index) ? index : QString();
}

bool WinHelp(QWidget*, std::string_view helpFile, unsigned command, std::uint32_t data) {
    const QString page = HelpPage(helpFile, command, data);
    if (page.isEmpty()) {
        return false;
    }
    // A plain file URL: the browsers that xdg-open starts drop a fragment, hence a page per context.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

} // namespace kirandel::platform
