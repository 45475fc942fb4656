// The messages a dialog procedure receives, their notification codes and the dialog result ids.
#pragma once

#include "platform/color.h"
#include "platform/dialogs/dialog_param.h"

#include <cstdint>

class QPainter;

namespace kirandel::platform {

// Message numbers, as the dialog procedures of the clock know them.
inline constexpr unsigned WM_DRAWITEM = 0x002B;
inline constexpr unsigned WM_INITDIALOG = 0x0110;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_USER = 0x0400;

// Command ids with a fixed meaning.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// WM_COMMAND notifications.
inline constexpr unsigned BN_CLICKED = 0;
inline constexpr unsigned EN_SETFOCUS = 0x0100;
inline constexpr unsigned EN_KILLFOCUS = 0x0200;
inline constexpr unsigned EN_CHANGE = 0x0300;
inline constexpr unsigned EN_MAXTEXT = 0x0501;
inline constexpr unsigned CBN_SELCHANGE = 1;
inline constexpr unsigned CBN_SETFOCUS = 3;
inline constexpr unsigned CBN_KILLFOCUS = 4;
inline constexpr unsigned CBN_EDITCHANGE = 5;
inline constexpr unsigned CBN_DROPDOWN = 7;
inline constexpr unsigned LBN_SELCHANGE = 1;
inline constexpr unsigned LBN_DBLCLK = 2;
inline constexpr unsigned LBN_SETFOCUS = 4;
inline constexpr unsigned LBN_KILLFOCUS = 5;

// WM_VSCROLL codes.
inline constexpr unsigned SB_LINEUP = 0;
inline constexpr unsigned SB_LINEDOWN = 1;
inline constexpr unsigned SB_ENDSCROLL = 8;

// Error value of the list operations (no selection, no such item).
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// Owner draw: control types, actions and state bits.
inline constexpr unsigned ODT_LISTBOX = 2;
inline constexpr unsigned ODT_COMBOBOX = 3;
inline constexpr unsigned ODA_DRAWENTIRE = 0x0001;
inline constexpr unsigned ODA_SELECT = 0x0002;
inline constexpr unsigned ODA_FOCUS = 0x0004;
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_FOCUS = 0x0010;
inline constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;

// A rectangle whose right and bottom edges lie just outside it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
};

// What WM_DRAWITEM hands the procedure.
struct DrawItemStruct {
    unsigned CtlType = 0;
    int CtlID = 0;
    int itemID = -1;
    unsigned itemAction = 0;
    unsigned itemState = 0;
    QPainter* hDC = nullptr;
    Rect rcItem;
    std::uint32_t itemData = 0;
};

// One message for a dialog procedure.
struct DialogMessage {
    unsigned message = 0;
    // WM_COMMAND, WM_VSCROLL, WM_DRAWITEM: the control's id.
    int id = 0;
    // WM_COMMAND: the notification; WM_VSCROLL: the scroll code.
    unsigned code = 0;
    // WM_INITDIALOG: the record given to the dialog, if any.
    DialogParam param;
    // Private messages (WM_USER and above).
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // WM_DRAWITEM.
    const DrawItemStruct* drawItem = nullptr;
};

} // namespace kirandel::platform
