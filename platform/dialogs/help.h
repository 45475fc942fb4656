// The program's help: HTML pages shipped with it, opened in the user's browser.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

class QWidget;

namespace kirandel::platform {

inline constexpr unsigned HELP_CONTEXT = 0x0001;
inline constexpr unsigned HELP_INDEX = 0x0003;

// The folder of the shipped help: share/kirandel/help beside the program's bin folder.
QString HelpDirectory();

// The page for a help file name ("kirandel.hlp"): for HELP_CONTEXT n the page "kirandel-n.html",
// which leads to section n of "kirandel.html"; for HELP_INDEX (and a context without a page) the
// index "kirandel.html". Empty when the help is not installed.
QString HelpPage(std::string_view helpFile, unsigned command, std::uint32_t data);

// Opens `page` in the browser: through xdg-open when it is on the PATH, else through the toolkit's
// own search for a browser. When the page cannot be shown (no opener, no browser, xdg-open finding
// nothing for it) a message box owned by `owner` says so and names the file; with xdg-open that
// box may come after the call has returned. False when it is known at once that nothing took it.
bool OpenHelpPage(QWidget* owner, const QString& page);

// Opens HelpPage in the browser as OpenHelpPage does; with no help installed a message box says so,
// naming the page looked for, and the result is false.
bool WinHelp(QWidget* owner, std::string_view helpFile, unsigned command, std::uint32_t data);

} // namespace kirandel::platform
