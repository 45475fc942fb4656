// The popup menu of the clock: KirandelMenu extended by the city list, tracked at the click point.
#pragma once

#include "settings/clock_settings.h"

#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace kirandel {

// Fills `menu` with the items of KirandelMenu, then one item per city of the table up to the first
// free entry (command 110 + i, text "name\tabbreviation"), the check mark on the city the clock shows
// (CurrentCity, or the local city when CurrentCity names no city in use).
void BuildPopupMenu(QMenu& menu, const ClockSettings& settings);

// The command id an item of the built menu carries; 0 for a separator or none.
int MenuCommandId(const QAction* action);

// Builds the menu afresh and tracks it for `owner` with its left edge at the click point (the owner's
// coordinates). Returns the chosen command once the menu is gone, 0 for none.
int ShowPopupMenu(QWidget& owner, QPoint clientPoint, const ClockSettings& settings);

} // namespace kirandel
