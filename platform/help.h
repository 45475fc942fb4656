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

// Opens that page in the browser. Nothing happens when there is no help or no browser; the result
// says whether a browser took the page.
bool WinHelp(QWidget* owner, std::string_view helpFile, unsigned command, std::uint32_t data);

} // namespace kirandel::platform
