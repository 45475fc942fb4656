// The popup menu of the clock: KirandelMenu extended by the city list, tracked at the click point.
#pragma once

#include "settings/clock_settings.h"

#include <QPoint>

class QAction;
class QMenu;

namespace kirandel {

class ClockWindow;

// Fills `menu` with the items of KirandelMenu, then one item per city of the table up to the first
// free entry (command 110 + i, text "name\tabbreviation"), the check mark on the city the clock shows
// (CurrentCity, or the local city when CurrentCity names no city in use).
void BuildPopupMenu(QMenu& menu, const ClockSettings& settings);

// The command id an item of the built menu carries; 0 for a separator or none.
int MenuCommandId(const QAction* action);

// Builds the menu afresh and tracks it with its left edge at the click point (client coordinates).
// The chosen command reaches ClockWindow::Command from the event loop once the menu is gone.
void ShowPopupMenu(ClockWindow& window, QPoint clientPoint);

} // namespace kirandel
