// The clock's kind of window: frameless, never focused, outside the taskbar and pager, top-most on
// request, with its own X11 class.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

namespace kirandel::platform {

// Makes a new top-level widget such a window, in the top-most band or not, with WM_CLASS
// `instance`/`className`.
void SetUpPopupWindow(QWidget& widget, bool topMost, const std::string& instance,
                      const std::string& className);

// Moves the window into the top-most band or out of it, without recreating or hiding it. The
// widget's flags tell the band (Qt::WindowStaysOnTopHint).
void SetTopMost(QWidget& widget, bool topMost);

// Whether a shown top-level window of the program is in the top-most band.
bool AnyWindowTopMost();

// Shows the window without activating it; its class and states go onto the X window it has now.
void ShowWithoutActivating(QWidget& widget);

// The X window the toolkit has for the widget now (0 off X11).
std::uint32_t NativeWindowOf(const QWidget& widget);

} // namespace kirandel::platform
