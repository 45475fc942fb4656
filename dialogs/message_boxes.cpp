// ConfirmMessage and WarningMessage: the string loaded into 256 bytes, a beep, the box. The
// save failure's box.
#include "dialogs/message_boxes.h"

#include "cp932/cp932.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"
#include "resources/string_table.h"

#include <QString>

#include <cerrno>
#include <string>
#include <system_error>

namespace kirandel {

namespace {

// The string as it fits a 256-byte buffer.
std::string LoadString(std::uint16_t id) {
    std::string text = Cp932FromUtf8(resources::StringTableText(id));
    CutCp932(text, 255);
    return text;
}

struct ReasonText {
    int error;
    const char* text;
};

// EINVAL is what the writer gives for a pipe, a device or a socket where the file should be.
constexpr ReasonText kSaveFailureReasons[] = {
    {EACCES, "書き込みの権限がありません"},
    {EPERM, "この操作は許可されていません"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {ENOSPC, "ディスクに空きがありません"},
    {EDQUOT, "ディスクの使用量が割り当て (クォータ) を超えています"},
    {EINVAL, "通常のファイルではありません"},
    {EISDIR, "ファイルではなくフォルダーです"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
    {ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
    {EIO, "入出力エラーが起きました"},
    {ENOTDIR, "フォルダーの名前のところにファイルがあります"},
    // The writer's own: another program held the lock too long, the file grew past the settings
    // file's size limit, or it kept being replaced under us.
    {ENOLCK, "ほかのプログラムがファイルを使用中のため、ロックできませんでした"},
    {EFBIG, "ファイルが大きすぎます (設定ファイルではないようです)"},
    {EAGAIN, "ほかのプログラムがファイルを書き換え続けています"},
};

} // namespace

QString SaveFailureReason(int error) {
    for (const ReasonText& reason : kSaveFailureReasons) {
        if (reason.error == error) {
            return QString::fromUtf8(reason.text);
        }
    }
    return QString::fromLocal8Bit(std::error_code(error, std::generic_category()).message());
}

int ConfirmMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption) {
    const std::string text = LoadString(stringId);
    platform::MessageBeep(0);
    return platform::MessageBox(owner, text, caption, platform::MB_YESNO | platform::MB_ICONQUESTION);
}

void WarningMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption) {
    const std::string text = LoadString(stringId);
    platform::MessageBeep(0);
    platform::MessageBox(owner, text, caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void SaveFailedMessage(QWidget* owner, const std::filesystem::path& file, int error) {
    // The path and the C library's text come as the system gives them (UTF-8), and either may hold
    // characters CP932 lacks: those show as "?".
    const QString text = QString::fromUtf8("設定を保存できませんでした.\n") +
                         QString::fromLocal8Bit(file.native()) + QStringLiteral("\n") +
                         SaveFailureReason(error) +
                         QString::fromUtf8("\n変更はキランデルを終了するまで有効です.");
    platform::MessageBeep(0);
    platform::MessageBox(owner, platform::Cp932Lossy(text), Cp932FromUtf8("キランデル"),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace kirandel
