// The control factories of the dialog manager.
#include "platform/dialogs/control_factory.h"

#include "platform/dialogs/dialog_accessibility.h"
#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/text_codec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Turns template entries into Qt widgets in passes whose order matters. BuildControls first makes
// one DialogControl per entry: MakeWidget picks a factory by kind, and a factory that sets
// control.edit thereby asks for an edit filter, after which the list adapter, geometry and event
// filter follow. A second pass sets buddies before texts, because the text shown depends on the
// buddy, and a last one chains the tab order. Signals go back through ControlEvents, which names a
// control by its index in the template.
constexpr int kIconSize = 32;

// Rect holds exclusive right and bottom edges while QRect takes a size: left 10 and right 50 give
// a width of 40.
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// What a factory works with: the control being built and where it goes.
struct Build {
    // References to BuildControls' own state. haveDefault and radioGroups carry over from one
    // control to the next; a Build itself lasts for one turn of the loop.
    QDialog& dialog;
    const ControlEvents& events;
    DialogControl& control;
    std::size_t index;
    bool& haveDefault;
    std::vector<QButtonGroup*>& radioGroups;

    const ControlTemplate& Source() const { return *control.source; }
    // The lambda copies the callback and the index instead of capturing this, because the
    // connection outlives the Build. The code is fixed when connecting, so arguments of the Qt
    // signal are dropped.
    auto Notifier(unsigned code) const {
        return [notify = events.notify, index = index, code] { notify(index, code); };
    }
    DrawItemCallback Drawer() const {
        return [draw = events.draw, index = index](DrawItemStruct& item) { draw(index, item); };
    }
};

QWidget* MakePushButton(Build& b) {
    auto* button = new QPushButton(&b.dialog);
    // The first DefPushButton in template order becomes the default. Later ones stay ordinary push
    // buttons, since haveDefault is shared by the whole build.
    if (b.Source().kind == ControlKind::DefPushButton && !b.haveDefault) {
        button->setDefault(true);
        b.haveDefault = true;
    }
    QObject::connect(button, &QPushButton::clicked, &b.dialog, b.Notifier(BN_CLICKED));
    return button;
}

QWidget* MakeCheckBox(Build& b) {
    auto* button = new QCheckBox(&b.dialog);
    QObject::connect(button, &QAbstractButton::clicked, &b.dialog, b.Notifier(BN_CLICKED));
    return button;
}

QWidget* MakeRadioButton(Build& b) {
    auto* button = new QRadioButton(&b.dialog);
    // Qt would otherwise make all radio buttons with the same parent exclude one another, across
    // the template's groups. The QButtonGroup below does the excluding instead, for one group at a
    // time.
    button->setAutoExclusive(false);
    const auto group = static_cast<std::size_t>(b.control.group);
    // The vector is indexed by group number, so groups without radio buttons leave null entries
    // that readers must skip. A first radio button in group 2 grows it to three entries, with 0
    // and 1 null if no radio button came before.
    if (b.radioGroups.size() <= group) {
        b.radioGroups.resize(group + 1, nullptr);
    }
    // Taken after the resize, which could move the entries, and by reference, so that a new group
    // is stored in the vector.
    QButtonGroup*& buttons = b.radioGroups[group];
    if (buttons == nullptr) {
        buttons = new QButtonGroup(&b.dialog);
    }
    buttons->addButton(button);
    // clicked comes from the user's action and not from setChecked, so checks made by the program
    // send no BN_CLICKED.
    QObject::connect(button, &QAbstractButton::clicked, &b.dialog, b.Notifier(BN_CLICKED));
    return button;
}

QWidget* MakeGroupBox(Build& b) {
    return new GroupFrame(&b.dialog);
}

QWidget* MakeLabel(Build& b) {
    auto* label = new QLabel(&b.dialog);
    // Template text is shown literally; with Qt's automatic detection, text that looks like markup
    // would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const ControlKind kind = b.Source().kind;
    const Qt::Alignment horizontal = kind == ControlKind::LeftText       ? Qt::AlignLeft
                                     : kind == ControlKind::CenteredText ? Qt::AlignHCenter
                                                                         : Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QWidget* MakeIcon(Build& b) {
    auto* label = new QLabel(&b.dialog);
    QPixmap image;
    const auto& data = b.Source().image;
    // Missing or undecodable image data leaves an empty label, which Place still gives the icon's
    // square.
    if (!data.empty() && image.loadFromData(data.data(), static_cast<uint>(data.size()))) {
        // The longer side becomes 32 pixels and the proportions stay: a 64 by 32 image is shown as
        // 32 by 16.
        label->setPixmap(image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return label;
}

QWidget* MakeEdit(Build& b) {
    auto* edit = new QLineEdit(&b.dialog);
    edit->setFrame((b.Source().style & kBorder) != 0);
    // A set edit pointer makes BuildControls attach the filter, and later makes Dialog read and
    // write the text through the line edit.
    b.control.edit = edit;
    return edit;
}

QWidget* MakeCombo(Build& b) {
    QComboBox* combo = nullptr;
    if ((b.Source().style & kOwnerDrawFixed) != 0) {
        // The combo box and the delegate of its list each get their own drawer with the same
        // control index, so both report to the same control.
        combo = new OwnerDrawCombo(&b.dialog, b.Source().id, b.Drawer());
        combo->setItemDelegate(new OwnerDrawDelegate(combo, b.Source().id, b.Drawer()));
    } else {
        combo = new QComboBox(&b.dialog);
    }
    if (b.Source().kind == ControlKind::ComboBox) {
        // This must come first: the line edit exists only once the combo box is editable, and the
        // completer belongs to it. NoInsert keeps Enter from adding typed text to the list, and
        // removing the completer keeps Qt from completing what is typed.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        b.control.edit = combo->lineEdit();
        QObject::connect(b.control.edit, &QLineEdit::textEdited, &b.dialog, b.Notifier(CBN_EDITCHANGE));
    }
    // activated reports a choice by the user, even of the item already selected, and stays silent
    // for setCurrentIndex.
    QObject::connect(combo, &QComboBox::activated, &b.dialog, b.Notifier(CBN_SELCHANGE));
    return combo;
}

QWidget* MakeListBox(Build& b) {
    const std::uint32_t style = b.Source().style;
    auto* list = new DialogListBox(&b.dialog);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape((style & kBorder) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setVerticalScrollBarPolicy((style & kDisableNoScroll) != 0 ? Qt::ScrollBarAlwaysOn
                                     : (style & kVScroll) != 0       ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without kNotify the list box reports nothing. itemSelectionChanged also fires when the
    // program changes the selection, so Dialog mutes it with its quiet_ counter.
    if ((style & kNotify) != 0) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, &b.dialog, b.Notifier(LBN_SELCHANGE));
        QObject::connect(list, &QListWidget::itemDoubleClicked, &b.dialog, b.Notifier(LBN_DBLCLK));
    }
    return list;
}

QWidget* MakeSpinArrows(Build& b) {
    return new SpinArrows(
        &b.dialog, [scroll = b.events.scroll, index = b.index](unsigned code) { scroll(index, code); });
}

QWidget* MakeWidget(Build& b) {
    switch (b.Source().kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return MakePushButton(b);
    case ControlKind::AutoCheckBox:
        return MakeCheckBox(b);
    case ControlKind::AutoRadioButton:
        return MakeRadioButton(b);
    case ControlKind::GroupBox:
        return MakeGroupBox(b);
    case ControlKind::LeftText:
    case ControlKind::CenteredText:
    case ControlKind::RightText:
        return MakeLabel(b);
    case ControlKind::Icon:
        return MakeIcon(b);
    case ControlKind::Edit:
        return MakeEdit(b);
    case ControlKind::ComboBox:
    case ControlKind::DropDownList:
        return MakeCombo(b);
    case ControlKind::ListBox:
        return MakeListBox(b);
    case ControlKind::VScrollBar:
        return MakeSpinArrows(b);
    }
    // A kind without a case above still gets a widget, because BuildControls uses control.widget
    // without a null check.
    return MakeLabel(b);
}

// The byte limit and the refused characters of an edit field, also a combo box's.
void AttachEditFilter(Build& b) {
    DialogControl& control = b.control;
    const ControlKind kind = b.Source().kind;
    // The last argument is true for an editable combo box whatever its style says, but for a plain
    // edit field only with kAutoHScroll.
    control.filter = new EditFilter(control.edit, control.Combo(),
                                    (b.Source().style & kAutoHScroll) != 0 || kind == ControlKind::ComboBox);
    if (kind == ControlKind::Edit) {
        control.filter->OnMaxText(b.Notifier(EN_MAXTEXT));
    }
    control.edit->setValidator(control.filter);
    // textChanged covers typing and program changes alike, so the filter hears of each new text,
    // while the textEdited connection below reports typing alone.
    QObject::connect(control.edit, &QLineEdit::textChanged, control.filter, &EditFilter::Accepted);
    if (kind == ControlKind::Edit) {
        QObject::connect(control.edit, &QLineEdit::textEdited, &b.dialog, b.Notifier(EN_CHANGE));
    }
    // A combo box's line edit receives its own key and focus events, so filtering the combo box
    // would miss them. For a plain edit field BuildControls installs the same filter again, which
    // Qt does not call twice.
    control.edit->installEventFilter(&b.dialog);
}

// Needs the finished widget, as a combo box is measured by its size hint. The focus policy set
// here also decides whether the tab order includes the control.
void Place(DialogControl& control, DialogBaseUnits units, const QFont& font) {
    Rect rect = MapDialogRect(control.source->rect, units);
    if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::DropDownList) {
        // The template's height includes the dropped-down list.
        auto* combo = control.Combo();
        const int closed = combo->sizeHint().height();
        const int itemHeight = QFontMetrics(font).height() + 2;
        // The height left below the closed box is counted in lines. With a template height of 140,
        // a closed height of 24 and lines of 18, (140 - 24) / 18 gives 6 visible items; a height
        // too small for any still gives 1.
        combo->setMaxVisibleItems(std::max(1, (rect.bottom - rect.top - closed) / itemHeight));
        rect.bottom = rect.top + closed;
    } else if (control.kind == ControlKind::Icon) {
        // Only the top left corner of an icon's rectangle counts; its template size is ignored.
        rect.right = rect.left + kIconSize;
        rect.bottom = rect.top + kIconSize;
    }
    control.widget->setGeometry(ToQRect(rect));
    control.widget->setFocusPolicy(!TakesFocus(control.kind)         ? Qt::NoFocus
                                   : (control.style & kTabStop) != 0 ? Qt::StrongFocus
                                                                     : Qt::ClickFocus);
}

} // namespace

// Each control keeps a pointer to its template entry, so the template must outlive the returned
// controls.
std::vector<DialogControl> BuildControls(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                         DialogBaseUnits units, const QFont& font,
                                         const ControlEvents& events,
                                         std::vector<QButtonGroup*>& radioGroups) {
    const auto& sources = dialogTemplate.controls;
    // Sized once, so that references to elements stay valid throughout the build.
    std::vector<DialogControl> controls(sources.size());
    int group = 0;
    bool haveDefault = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ControlTemplate& source = sources[i];
        // The first control opens group 0 with or without the flag. With kGroup on controls 0, 3
        // and 5, controls 0 to 2 are in group 0, 3 and 4 in group 1, and 5 onward in group 2.
        if (i > 0 && (source.style & kGroup) != 0) {
            ++group;
        }
        DialogControl& control = controls[i];
        control.source = &source;
        control.id = source.id;
        control.kind = source.kind;
        control.style = source.style;
        control.group = group;
        Build build{dialog, events, control, i, haveDefault, radioGroups};
        control.widget = MakeWidget(build);
        if (control.edit != nullptr) {
            AttachEditFilter(build);
        }
        if (QComboBox* combo = control.Combo()) {
            // Comes after AttachEditFilter, because an editable combo box's list is handed the
            // filter; for a drop-down list it is null.
            control.list = MakeComboList(combo, control.filter);
        } else if (auto* list = qobject_cast<QListWidget*>(control.widget)) {
            // Qualified, this is the function that takes a QListWidget, not the factory above that
            // takes a Build.
            control.list = platform::MakeListBox(list);
        }
        Place(control, units, font);
        control.widget->installEventFilter(&dialog);
    }

    // Labels lead to the next control, so that their mnemonics have somewhere to go.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        DialogControl& control = controls[i];
        if (auto* label = qobject_cast<QLabel*>(control.widget); label != nullptr && IsText(control.kind)) {
            // The search passes over anything that cannot take the focus, so two labels before one
            // edit field both lead to it. A label with no such control after it gets no buddy.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (TakesFocus(controls[j].kind)) {
                    label->setBuddy(controls[j].widget);
                    break;
                }
            }
        }
        if (HoldsText(control.kind)) {
            // The stored bytes keep the template's "&" signs, which the widget may show
            // differently; Dialog::GetItemText returns these bytes.
            control.text = Cp932Lossy(FromUtf8(control.source->text));
            ShowControlText(control, FromUtf8(control.source->text));
        }
        if (control.kind == ControlKind::GroupBox) {
            // A group box later in the template than its contents would otherwise lie above them
            // and take their mouse clicks.
            control.widget->lower();
        }
    }
    QWidget* previous = nullptr;
    for (const DialogControl& control : controls) {
        // Click-only controls are chained too, though Tab passes over them; the chain keeps
        // template order.
        if (control.widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, control.widget);
            }
            previous = control.widget;
        }
    }
    ExposeControls(controls);
    return controls;
}

void ShowControlText(DialogControl& control, const QString& text) {
    QString shown = MnemonicText(text);
    if (auto* label = qobject_cast<QLabel*>(control.widget); label != nullptr && label->buddy() == nullptr) {
        // Without a buddy the label would show its "&" literally.
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        // Doubled signs were set aside as \x01, so this removes single ones alone: "Save && &Quit"
        // becomes "Save & Quit".
        shown.remove(u'&');
        shown.replace(u'\x01', u'&');
    }
    control.mnemonic = MnemonicLetter(shown);
    if (auto* button = control.Button()) {
        button->setText(shown);
    } else if (auto* box = qobject_cast<QGroupBox*>(control.widget)) {
        box->setTitle(shown);
    } else if (auto* label = qobject_cast<QLabel*>(control.widget)) {
        label->setText(shown);
    }
}

} // namespace kirandel::platform
