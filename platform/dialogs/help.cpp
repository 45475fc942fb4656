// Help pages opened through the desktop's URL opener, which finds the user's browser; a page that
// cannot be shown is said in a message box.
#include "platform/dialogs/help.h"

#include "platform/dialogs/dialog_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace kirandel::platform {

namespace {

// The base name of a help file: "kirandel.hlp" is "kirandel" here.
QString HelpBase(std::string_view helpFile) {
    return QFileInfo(FromUtf8(helpFile)).completeBaseName();
}

void SayHelpNotShown(QWidget* owner, const QString& firstLine, const QString& page, const QString& reason) {
    // The path comes as the system gives it and may hold characters CP932 lacks: those show as "?".
    const QString text =
        firstLine + QStringLiteral("\n") + QDir::toNativeSeparators(page) + QStringLiteral("\n") + reason;
    MessageBeep(0);
    MessageBox(owner, Cp932Lossy(text), Cp932Lossy(QString::fromUtf8("キランデル")),
               MB_OK | MB_ICONEXCLAMATION);
}

void SayPageNotShown(QWidget* owner, const QString& page, const QString& reason) {
    SayHelpNotShown(owner, QString::fromUtf8("ヘルプを表示できませんでした."), page,
                    reason + QString::fromUtf8("\nこのファイルを Web ブラウザで開いてください."));
}

// Runs the desktop's opener on the page. Whether it found a program for the page is known only when
// it ends, which may be long after this returns: xdg-open waits for a browser it had to start. So
// the process has no parent and is never killed: a browser started for the help outlives the clock.
void RunOpener(QWidget* owner, const QString& opener, const QString& page) {
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromLatin1(QUrl::fromLocalFile(page).toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QWidget> boxOwner(owner);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, boxOwner, opener, page](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) {
                             return; // a crash is told by finished()
                         }
                         process->deleteLater();
                         SayPageNotShown(boxOwner, page,
                                         QString::fromUtf8("%1 を起動できません.").arg(opener));
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, boxOwner, page](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode == 0) {
                             return;
                         }
                         // xdg-open's 3 is the usual one: nothing on this desktop opens a web page.
                         SayPageNotShown(
                             boxOwner, page,
                             QString::fromUtf8("xdg-open がページを開けませんでした (終了コード %1).")
                                 .arg(status == QProcess::NormalExit ? exitCode : -1));
                     });
    process->start();
}

} // namespace

QString HelpDirectory() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/kirandel/help"));
}

QString HelpPage(std::string_view helpFile, unsigned command, std::uint32_t data) {
    const QString base = HelpBase(helpFile);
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

bool OpenHelpPage(QWidget* owner, const QString& page) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        RunOpener(owner, opener, page);
        return true;
    }
    // Without it the toolkit still looks for a browser ($BROWSER, firefox, ...). A plain file URL:
    // the browsers drop a fragment, hence a page per context.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
        return true;
    }
    SayPageNotShown(owner, page,
                    QString::fromUtf8("xdg-open (パッケージ xdg-utils) も Web ブラウザも見つかりません."));
    return false;
}

bool WinHelp(QWidget* owner, std::string_view helpFile, unsigned command, std::uint32_t data) {
    const QString page = HelpPage(helpFile, command, data);
    if (page.isEmpty()) {
        const QString base = HelpBase(helpFile);
        SayHelpNotShown(
            owner, QString::fromUtf8("ヘルプのファイルがありません."),
            QDir(HelpDirectory())
                .filePath((base.isEmpty() ? QStringLiteral("kirandel") : base) + QStringLiteral(".html")),
            QString::fromUtf8("キランデルのインストールを確かめてください."));
        return false;
    }
    return OpenHelpPage(owner, page);
}

} // namespace kirandel::platform
