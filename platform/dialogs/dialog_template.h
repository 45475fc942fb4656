// Dialog templates as plain data: caption, size in dialog units, font and the controls in tab order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kirandel::platform {

// The id of controls that are never addressed (labels, group boxes, the icon).
inline constexpr int kNoControlId = -1;

enum class ControlKind : std::uint8_t {
    PushButton,
    DefPushButton,
    AutoCheckBox,
    AutoRadioButton,
    GroupBox,
    LeftText,
    CenteredText,
    RightText,
    Icon,         // the text names the icon; the image comes with the control
    Edit,         // single-line edit field
    ComboBox,     // drop-down combo box: an edit field with a list
    DropDownList, // drop-down list without an edit field
    ListBox,
    VScrollBar, // used as spin arrows: only its two arrows act
};

// Style bits beyond the kind, each named after what it does.
enum ControlStyle : std::uint32_t {
    kGroup = 1u << 0,           // starts a group (radio buttons, arrow keys)
    kTabStop = 1u << 1,         // reached with Tab
    kBorder = 1u << 2,          // framed
    kAutoHScroll = 1u << 3,     // edit: scrolls sideways; without it typing stops at the field's width
    kVScroll = 1u << 4,         // lists: vertical scroll bar
    kSort = 1u << 5,            // lists: items kept sorted
    kOwnerDrawFixed = 1u << 6,  // lists: items drawn by the dialog procedure, all of one height
    kNotify = 1u << 7,          // list box: tells the procedure about selection and focus
    kUseTabStops = 1u << 8,     // list box: tabs in items expand
    kDisableNoScroll = 1u << 9, // list box: the scroll bar is always shown
};

struct DialogUnitsRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
};

struct ControlTemplate {
    int id = kNoControlId;
    ControlKind kind = ControlKind::LeftText;
    std::uint32_t style = 0;
    // UTF-8. "&" marks a mnemonic; 0x1E letter 0x1F kana is the Japanese two-way mnemonic.
    std::string_view text;
    DialogUnitsRect rect;
    // Icon controls: the image file's bytes (PNG).
    std::span<const unsigned char> image;
};

struct DialogTemplate {
    std::string_view name;
    std::string_view caption; // UTF-8
    std::int16_t cx = 0;      // client size in dialog units
    std::int16_t cy = 0;
    std::string_view fontName; // UTF-8
    std::int16_t pointSize = 0;
    std::span<const ControlTemplate> controls; // template order is tab order
};

} // namespace kirandel::platform
