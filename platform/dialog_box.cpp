// The dialog manager: template to widgets, control operations by id, messages to the procedure.
#include "dialog_box.h"

#include "dialog_answers.h"
#include "dialog_controls.h"
#include "dialog_text.h"
#include "text_codec.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Installed Japanese gothic fonts that stand in for the templates' "ＭＳ ゴシック", best first.
const QStringList& GothicFonts() {
    // Built on the first call and shared afterwards. The order counts, since Qt tries substitutes
    // from the front.
    static const QStringList fonts = {
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL Gothic"),
        QStringLiteral("TakaoGothic"),
    };
    return fonts;
}

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits, so two large factors do not overflow. Division cuts
    // towards zero, so half the divisor is added with the product's sign: 7 * 6 / 4 is 10.5 and
    // gives 44 / 4 = 11, and -7 gives -11. The divisor must be positive.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Rect's right and bottom lie just outside the area, while QRect's own right() is the last column
// inside it. Passing width and height avoids the difference: {10, 10, 60, 30} becomes 50 by 20.
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Icons are shown in a QLabel too but are not text, so a test of the widget's type cannot replace
// this one.
bool IsText(ControlKind kind) {
    return kind == ControlKind::LeftText || kind == ControlKind::CenteredText ||
           kind == ControlKind::RightText;
}

// The kinds whose widget is a QAbstractButton, for which Control::Button() is not null.
bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
           kind == ControlKind::AutoCheckBox || kind == ControlKind::AutoRadioButton;
}

// A list box is a QListWidget and the other two are QComboBoxes, so code that has passed this test
// still has to tell them apart.
bool IsList(ControlKind kind) {
    return kind == ControlKind::ComboBox || kind == ControlKind::DropDownList || kind == ControlKind::ListBox;
}

// Controls that can hold the keyboard focus.
bool TakesFocus(ControlKind kind) {
    return !IsText(kind) && kind != ControlKind::GroupBox && kind != ControlKind::Icon &&
           kind != ControlKind::VScrollBar;
}

constexpr std::size_t kDefaultEditLimit = 30000;
// What LimitText sets when it is given 0.
constexpr std::size_t kLargestEditLimit = 0xFFFF;
constexpr int kIconSize = 32;

} // namespace

// One record for each template control, at the same index as in the template. The signal handlers
// keep that index, so records must not be added, removed or reordered after BuildControls. The
// widgets are children of the dialog, which deletes them; the pointers here do not own them.
struct Dialog::Control {
    const ControlTemplate* source = nullptr;
    int id = kNoControlId;
    ControlKind kind = ControlKind::LeftText;
    std::uint32_t style = 0;
    // Number of the template group the control belongs to; it picks the radio button group and
    // limits the search in FocusAfter.
    int group = 0;
    QWidget* widget = nullptr;
    QLineEdit* edit = nullptr; // edit fields and the edit field of a drop-down combo box
    // Set exactly when `edit` is set, so either can be tested before using the other.
    EditFilter* filter = nullptr;
    std::string text; // CP932 as last set: buttons, labels, group boxes
    QChar mnemonic;
    // Whether the procedure was last told that the control has the focus; keeps the focus codes in
    // pairs.
    bool focused = false;

    // These casts give null for a widget of another type, and callers use that as their test of
    // the control's kind.
    QComboBox* Combo() const { return qobject_cast<QComboBox*>(widget); }
    QListWidget* List() const { return qobject_cast<QListWidget*>(widget); }
    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(widget); }
};

// Both spellings of the font name get the substitutes, as a template may use either. Any font but
// "System" is also marked as a typewriter face, so that a last-resort choice still tends to have
// even widths.
QFont TemplateFont(const DialogTemplate& dialogTemplate) {
    for (const char* name : {"ＭＳ ゴシック", "MS Gothic"}) {
        QFont::insertSubstitutions(QString::fromUtf8(name), GothicFonts());
    }
    // "System" is the desktop's own user-interface font.
    const bool system = dialogTemplate.fontName == "System";
    QFont font = system ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                        : QFont(FromUtf8(dialogTemplate.fontName));
    if (!system) {
        font.setStyleHint(QFont::TypeWriter);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Points become pixels at the screen's resolution, 72 points to the inch: 9 points at 96 dots
    // per inch are 12 pixels. The size is kept at 1 or more, because Qt refuses a pixel size of 0.
    const int dpi = screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
    font.setPixelSize(std::max(1, MulDiv(dialogTemplate.pointSize, dpi, 72)));
    return font;
}

// The unit's width is the average of the 52 letters. Dividing by 26 gives twice the average, and
// adding 1 before halving rounds it: 312 pixels give 12, then 13 / 2 = 6.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, metrics.height()};
}

// Four horizontal units make one average letter and eight vertical units one line. With a letter 6
// pixels wide, x = 10 gives 15 and a width of 50 gives 75, so the right edge is 90. The size is
// rounded apart from the position, so controls of equal size in the template stay equal wherever
// they stand.
Rect MapDialogRect(const DialogUnitsRect& rect, DialogBaseUnits units) {
    const int left = MulDiv(rect.x, units.cx, 4);
    const int top = MulDiv(rect.y, units.cy, 8);
    return {left, top, left + MulDiv(rect.cx, units.cx, 4), top + MulDiv(rect.cy, units.cy, 8)};
}

// Runs a dialog from WM_INITDIALOG to its result. The guarded pointer is needed because the dialog
// is a child of its owner: if the owner is destroyed while the dialog runs, the dialog goes with
// it and the pointer turns null.
std::intptr_t DialogBoxParam(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc,
                             DialogParam param) {
    QPointer<Dialog> dialog = new Dialog(dialogTemplate, owner, std::move(proc));
    dialog->Initialize(param);
    // A procedure may end the dialog while handling WM_INITDIALOG; it is then never shown and its
    // result is returned at once.
    if (dialog && !dialog->Ended()) {
        if (ModalAnswers* answers = ModalAnswers::Current()) {
            // Comes before exec(), which does not return until the dialog is closed.
            answers->DialogOpening(*dialog);
        }
        dialog->exec();
    }
    if (!dialog) {
        return 0; // the owner went away with it
    }
    const std::intptr_t result = dialog->Result();
    delete dialog;
    return result;
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      template_(dialogTemplate), proc_(std::move(proc)), font_(TemplateFont(dialogTemplate)),
      units_(BaseUnitsOf(font_)) {
    UseJapaneseToolkitTexts();
    setObjectName(FromUtf8(dialogTemplate.name));
    setModal(true);
    setFont(font_);
    setWindowTitle(FromUtf8(dialogTemplate.caption));
    // The rectangle starts at 0, so its right and bottom are the width and height of the client
    // area.
    const Rect client = MapDialogRect({0, 0, dialogTemplate.cx, dialogTemplate.cy}, units_);
    setFixedSize(client.right, client.bottom);
    // Comes after setFont, so that the controls inherit the font and the size hints used for combo
    // boxes are measured with it.
    BuildControls();
}

// Defined here because the list of controls can be destroyed only where Control is a complete
// type.
Dialog::~Dialog() = default;

// Works in passes: the first creates and places the widgets, the second links labels and sets
// texts, which needs the later controls to exist, and the last sets the tab order.
void Dialog::BuildControls() {
    const auto& sources = template_.controls;
    controls_.reserve(sources.size());
    int group = 0;
    bool haveDefault = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ControlTemplate& source = sources[i];
        // A control with kGroup opens a new group, except the first, which is in group 0 anyway.
        // With the style on controls 0, 3 and 5, the groups run 0, 0, 0, 1, 1, 2.
        if (i > 0 && (source.style & kGroup) != 0) {
            ++group;
        }
        Control control;
        control.source = &source;
        control.id = source.id;
        control.kind = source.kind;
        control.style = source.style;
        control.group = group;
        // Handlers capture the index and not the record, because `control` is a local that is
        // moved into the list at the end of the round.
        const std::size_t index = i;
        switch (source.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(this);
            // When a template marks several default buttons, the first one counts.
            if (source.kind == ControlKind::DefPushButton && !haveDefault) {
                button->setDefault(true);
                haveDefault = true;
            }
            connect(button, &QPushButton::clicked, this,
                    [this, index] { Notify(controls_[index], BN_CLICKED); });
            control.widget = button;
            break;
        }
        case ControlKind::AutoCheckBox:
        case ControlKind::AutoRadioButton: {
            QAbstractButton* button = nullptr;
            if (source.kind == ControlKind::AutoCheckBox) {
                button = new QCheckBox(this);
            } else {
                button = new QRadioButton(this);
                // Qt would otherwise treat all radio buttons of one parent as a single group, and
                // choosing in one template group would clear another.
                button->setAutoExclusive(false);
                // The list is indexed by group number. Groups without radio buttons leave null
                // entries, which readers of the list must skip.
                if (radioGroups_.size() <= static_cast<std::size_t>(group)) {
                    radioGroups_.resize(static_cast<std::size_t>(group) + 1, nullptr);
                }
                QButtonGroup*& buttons = radioGroups_[static_cast<std::size_t>(group)];
                if (buttons == nullptr) {
                    buttons = new QButtonGroup(this);
                }
                buttons->addButton(button);
            }
            // clicked comes from the user or from click(), not from setChecked, so states the
            // program sets are not reported.
            connect(button, &QAbstractButton::clicked, this,
                    [this, index] { Notify(controls_[index], BN_CLICKED); });
            control.widget = button;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(this);
            // A group box covers the controls it frames, so mouse events must pass through it.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            control.widget = box;
            break;
        }
        case ControlKind::LeftText:
        case ControlKind::CenteredText:
        case ControlKind::RightText: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            const Qt::Alignment horizontal = source.kind == ControlKind::LeftText       ? Qt::AlignLeft
                                             : source.kind == ControlKind::CenteredText ? Qt::AlignHCenter
                                                                                        : Qt::AlignRight;
            label->setAlignment(horizontal | Qt::AlignTop);
            control.widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(this);
            QPixmap image;
            // Without an image, or with one Qt cannot read, the label stays empty but keeps its
            // place.
            if (!source.image.empty() &&
                image.loadFromData(source.image.data(), static_cast<uint>(source.image.size()))) {
                label->setPixmap(
                    image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
            control.widget = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setFrame((source.style & kBorder) != 0);
            control.edit = edit;
            control.widget = edit;
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::DropDownList: {
            QComboBox* combo = nullptr;
            // An owner-drawn box and its item delegate get the same callback, so both ask the
            // procedure to draw through WM_DRAWITEM.
            const auto draw = [this, index](DrawItemStruct& item) { DrawItem(controls_[index], item); };
            if ((source.style & kOwnerDrawFixed) != 0) {
                combo = new OwnerDrawCombo(this, source.id, draw);
                combo->setItemDelegate(new OwnerDrawDelegate(combo, source.id, draw));
            } else {
                combo = new QComboBox(this);
            }
            if (source.kind == ControlKind::ComboBox) {
                // Qt's additions to an editable box are switched off: Enter does not add the typed
                // text to the list, and typing is not completed from the items.
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCompleter(nullptr);
                control.edit = combo->lineEdit();
                connect(control.edit, &QLineEdit::textEdited, this,
                        [this, index] { Notify(controls_[index], CBN_EDITCHANGE); });
            }
            // activated reports a choice by the user, also of the item already chosen, and not a
            // change through setCurrentIndex.
            connect(combo, &QComboBox::activated, this,
                    [this, index] { Notify(controls_[index], CBN_SELCHANGE); });
            control.widget = combo;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setFrameShape((source.style & kBorder) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
            list->setVerticalScrollBarPolicy((source.style & kDisableNoScroll) != 0 ? Qt::ScrollBarAlwaysOn
                                             : (source.style & kVScroll) != 0       ? Qt::ScrollBarAsNeeded
                                                                                    : Qt::ScrollBarAlwaysOff);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A list box reports to the procedure only when the template asks for it. The
            // selection signal also fires for changes the program makes, which is why SetCurSel
            // and ResetContent raise quiet_.
            if ((source.style & kNotify) != 0) {
                connect(list, &QListWidget::itemSelectionChanged, this,
                        [this, index] { Notify(controls_[index], LBN_SELCHANGE); });
                connect(list, &QListWidget::itemDoubleClicked, this,
                        [this, index] { Notify(controls_[index], LBN_DBLCLK); });
            }
            control.widget = list;
            break;
        }
        case ControlKind::VScrollBar: {
            // The arrows send WM_VSCROLL with their code instead of WM_COMMAND. This goes straight
            // to Deliver, so quiet_ does not hold it back.
            control.widget = new SpinArrows(this, [this, index](unsigned code) {
                DialogMessage message;
                message.message = WM_VSCROLL;
                message.id = controls_[index].id;
                message.code = code;
                Deliver(message);
            });
            break;
        }
        }

        // Common to plain fields and the edit field inside a combo box. The filter serves as the
        // validator and so sees input before the field takes it.
        if (control.edit != nullptr) {
            control.filter =
                new EditFilter(control.edit, control.Combo(),
                               (source.style & kAutoHScroll) != 0 || source.kind == ControlKind::ComboBox);
            // A combo box has the same filter, but only a plain field passes the full text on to
            // the procedure.
            control.filter->OnMaxText([this, index] {
                if (controls_[index].kind == ControlKind::Edit) {
                    Notify(controls_[index], EN_MAXTEXT);
                }
            });
            control.edit->setValidator(control.filter);
            // textChanged and not textEdited, so that the filter also learns of text the program
            // has set.
            connect(control.edit, &QLineEdit::textChanged, control.filter, &EditFilter::Accepted);
            if (source.kind == ControlKind::Edit) {
                connect(control.edit, &QLineEdit::textEdited, this,
                        [this, index] { Notify(controls_[index], EN_CHANGE); });
            }
            // The edit field of a combo box gets focus events of its own, which the filter on the
            // combo box alone would miss. For a plain field the call below repeats this one, and
            // Qt still calls the filter once for each event.
            control.edit->installEventFilter(this);
        }

        Rect rect = MapDialogRect(source.rect, units_);
        if (IsList(source.kind) && source.kind != ControlKind::ListBox) {
            // The template's height includes the dropped-down list.
            auto* combo = control.Combo();
            const int closed = combo->sizeHint().height();
            const int itemHeight = QFontMetrics(font_).height() + 2;
            // The height left below the closed box decides how many rows the list shows: 120
            // pixels with a closed height of 24 and rows of 18 give 96 / 18 = 5. At least one row
            // is always allowed.
            combo->setMaxVisibleItems(std::max(1, (rect.bottom - rect.top - closed) / itemHeight));
            rect.bottom = rect.top + closed;
        } else if (source.kind == ControlKind::Icon) {
            // An icon keeps its fixed size whatever the template says; only its top left corner is
            // taken from there.
            rect.right = rect.left + kIconSize;
            rect.bottom = rect.top + kIconSize;
        }
        control.widget->setGeometry(ToQRect(rect));
        // A control without kTabStop can still get the focus by a click, but Tab passes it by.
        control.widget->setFocusPolicy(!TakesFocus(source.kind)         ? Qt::NoFocus
                                       : (source.style & kTabStop) != 0 ? Qt::StrongFocus
                                                                        : Qt::ClickFocus);
        // Brings the control's focus changes and mnemonic shortcuts to eventFilter.
        control.widget->installEventFilter(this);
        // One record is added in each round, so its index is the one the handlers captured.
        controls_.push_back(std::move(control));
    }

    // Labels lead to the next control, so that their mnemonics have somewhere to go.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& control = controls_[i];
        if (auto* label = qobject_cast<QLabel*>(control.widget); label != nullptr && IsText(control.kind)) {
            // Controls that cannot take the focus are passed over, as focus sent to them would be
            // lost. A label with no such control after it gets no buddy.
            for (std::size_t j = i + 1; j < controls_.size(); ++j) {
                if (TakesFocus(controls_[j].kind)) {
                    label->setBuddy(controls_[j].widget);
                    break;
                }
            }
        }
        if (IsText(control.kind) || IsButton(control.kind) || control.kind == ControlKind::GroupBox) {
            // The text is kept with its "&" signs, so that GetItemText gives back what was set and
            // not what is shown. The buddy is linked before SetDisplayText runs, which looks at
            // it.
            control.text = Cp932Lossy(FromUtf8(control.source->text));
            SetDisplayText(control, FromUtf8(control.source->text));
        }
        if (control.kind == ControlKind::GroupBox) {
            // Puts the frame behind the controls it surrounds, which may have been created before
            // it.
            control.widget->lower();
        }
    }
    // Tab follows the order of the template. Controls that take the focus by click alone are
    // chained as well, but Tab does not stop at them.
    QWidget* previous = nullptr;
    for (const Control& control : controls_) {
        if (control.widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                setTabOrder(previous, control.widget);
            }
            previous = control.widget;
        }
    }
}

void Dialog::SetDisplayText(Control& control, const QString& text) {
    QString shown = MnemonicText(text);
    if (auto* label = qobject_cast<QLabel*>(control.widget); label != nullptr && label->buddy() == nullptr) {
        // Without a buddy the label would show its "&" literally.
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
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

// When several controls share an id, as those with kNoControlId do, the first in the template is
// found. The others cannot be reached through the methods that take an id.
Dialog::Control* Dialog::Find(int id) {
    auto found =
        std::find_if(controls_.begin(), controls_.end(), [id](const Control& c) { return c.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

const Dialog::Control* Dialog::Find(int id) const {
    auto found =
        std::find_if(controls_.begin(), controls_.end(), [id](const Control& c) { return c.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

// Climbs from the widget through its parents, so the edit field inside a combo box leads to the
// combo box. The dialog itself, null and widgets outside the dialog give -1.
int Dialog::IndexOfWidget(const QObject* object) const {
    for (; object != nullptr && object != this; object = object->parent()) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i].widget == object) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

QWidget* Dialog::Item(int id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->widget : nullptr;
}

// Leaves out controls without an id, which the procedure cannot address.
std::vector<int> Dialog::ItemIds() const {
    std::vector<int> ids;
    for (const Control& control : controls_) {
        if (control.id != kNoControlId) {
            ids.push_back(control.id);
        }
    }
    return ids;
}

// The one place where the procedure is called. Once EndDialog has run nothing more reaches it, so
// late signals and posted messages are dropped; false then means the same as a message not
// handled.
bool Dialog::Deliver(const DialogMessage& message) {
    if (ended_ || !proc_) {
        return false;
    }
    return proc_(*this, message);
}

// Drops reports while the dialog itself changes a control. quiet_ is a counter and not a flag, so
// that nested changes stay silent until the outermost one is done.
void Dialog::Notify(const Control& control, unsigned code) {
    if (quiet_ > 0) {
        return;
    }
    Command(control.id, code);
}

// Does not look at quiet_, so focus changes, keys and SetItemText always get through to Deliver.
void Dialog::Command(int id, unsigned code) {
    DialogMessage message;
    message.message = WM_COMMAND;
    message.id = id;
    message.code = code;
    Deliver(message);
}

void Dialog::CancelCommand() {
    // A disabled Cancel button refuses Esc and Close as well.
    if (const Control* cancel = Find(IDCANCEL); cancel != nullptr && !cancel->widget->isEnabled()) {
        QApplication::beep();
        return;
    }
    // Also sent when the template has no Cancel button. The dialog stays open unless the procedure
    // calls EndDialog.
    Command(IDCANCEL, BN_CLICKED);
}

// The procedure gets a pointer to the caller's structure, which is sound because the message is
// handled before this returns.
void Dialog::DrawItem(const Control& control, DrawItemStruct& item) {
    DialogMessage message;
    message.message = WM_DRAWITEM;
    message.id = control.id;
    message.drawItem = &item;
    Deliver(message);
}

int Dialog::FirstTabStop() const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = controls_[i];
        // isHidden is used and not isVisible: while Initialize runs the dialog is not on the
        // screen yet, and no control would count as visible.
        if ((control.style & kTabStop) != 0 && TakesFocus(control.kind) && control.widget->isEnabled() &&
            !control.widget->isHidden()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Must run after the constructor and before exec(). The procedure gets the id of the first tab
// stop, or 0 without one. Returning true lets the dialog place the focus; false means the
// procedure has placed it itself.
void Dialog::Initialize(DialogParam param) {
    DialogMessage message;
    message.message = WM_INITDIALOG;
    message.param = param;
    const int first = FirstTabStop();
    message.id = first >= 0 ? controls_[static_cast<std::size_t>(first)].id : 0;
    const bool placeFocus = Deliver(message);
    const int target = FirstTabStop(); // the procedure may have disabled the first one
    if (!ended_ && placeFocus && target >= 0) {
        Control& control = controls_[static_cast<std::size_t>(target)];
        control.widget->setFocus(Qt::TabFocusReason);
        if (control.edit != nullptr) {
            control.edit->selectAll();
        }
    }
}

// The first call decides the result and later ones are ignored. ended_ is set before done(), so
// that a close event arising from it is accepted and not turned into another cancel command. The
// result is kept in result_ because done() takes only an int.
void Dialog::EndDialog(std::intptr_t result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    result_ = result;
    done(0);
}

// Text the user can change is read from the widget. For labels, buttons and group boxes the stored
// bytes are returned, with their "&" signs. Unknown ids, list boxes and icons give an empty
// string. The limit counts bytes of CP932, not characters.
std::string Dialog::GetItemText(int id, std::size_t maxBytes) const {
    const Control* control = Find(id);
    if (control == nullptr) {
        return {};
    }
    std::string bytes;
    if (control->edit != nullptr) {
        bytes = Cp932Lossy(control->edit->text());
    } else if (control->kind == ControlKind::DropDownList) {
        bytes = Cp932Lossy(control->Combo()->currentText());
    } else if (IsText(control->kind) || IsButton(control->kind) || control->kind == ControlKind::GroupBox) {
        bytes = control->text;
    }
    return CutCp932Bytes(bytes, maxBytes);
}

void Dialog::SetItemText(int id, std::string_view cp932) {
    Control* control = Find(id);
    if (control == nullptr) {
        return;
    }
    const QString text = FromCp932(cp932);
    if (control->edit != nullptr) {
        // The filter is told that the program is writing, so the change must stay between these
        // two calls.
        control->filter->BeginProgramChange();
        control->edit->setText(text);
        control->filter->EndProgramChange();
        // textEdited does not fire for setText, so the code is sent by hand, even when the text is
        // the same as before. A procedure that answers EN_CHANGE by setting the same field needs a
        // stopping condition of its own.
        if (control->kind == ControlKind::Edit) {
            // The field tells of every change, also of those the program makes.
            Command(control->id, EN_CHANGE);
        }
    } else if (control->kind == ControlKind::DropDownList) {
        ++quiet_;
        // A drop-down list can show only its own items. Text that matches none gives the index -1,
        // which clears the selection.
        control->Combo()->setCurrentIndex(control->Combo()->findText(text, Qt::MatchExactly));
        --quiet_;
    } else if (IsText(control->kind) || IsButton(control->kind) || control->kind == ControlKind::GroupBox) {
        control->text = std::string(cp932);
        SetDisplayText(*control, text);
    }
}

// An unsigned value is first cut to 16 bits: -1 is shown as 65535 and 70000 as 4464. A signed one
// keeps its full range.
void Dialog::SetItemInt(int id, int value, bool isSigned) {
    const std::string text = isSigned
                                 ? std::to_string(value)
                                 : std::to_string(static_cast<unsigned>(static_cast<std::uint16_t>(value)));
    SetItemText(id, text);
}

// Works for plain fields and editable combo boxes; other controls have no filter and are left
// alone. A limit of 0 stands for the largest one, not for an empty field.
void Dialog::LimitText(int id, std::size_t maxBytes) {
    if (Control* control = Find(id); control != nullptr && control->filter != nullptr) {
        control->filter->SetLimit(maxBytes == 0 ? kLargestEditLimit : maxBytes);
    }
}

void Dialog::RefuseCharacters(int id, std::string_view ascii) {
    if (Control* control = Find(id); control != nullptr && control->filter != nullptr) {
        control->filter->SetRefused(QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())));
    }
}

// Uses a range of one id. To clear the button it asks for id + 1, which lies outside the range and
// so matches nothing. Other buttons of a radio group keep their states.
void Dialog::CheckDlgButton(int id, bool checked) {
    if (Control* control = Find(id); control != nullptr && control->Button() != nullptr) {
        CheckRadioButton(id, id, checked ? id : id + 1);
    }
}

bool Dialog::IsDlgButtonChecked(int id) const {
    const Control* control = Find(id);
    return control != nullptr && control->Button() != nullptr && control->Button()->isChecked();
}

// Checks one button in a range of ids and clears the rest: with 101, 103 and 102, buttons 101 and
// 103 go off and 102 goes on. A `check` outside the range clears them all. Push buttons in the
// range are skipped, as they cannot be checked.
void Dialog::CheckRadioButton(int first, int last, int check) {
    // An exclusive group cannot be emptied, so exclusiveness is lifted while the states change.
    std::vector<QButtonGroup*> lifted;
    // The range may cross several groups, so each exclusive one is released and noted, and exactly
    // those are made exclusive again afterwards.
    for (QButtonGroup* group : radioGroups_) {
        if (group != nullptr && group->exclusive()) {
            group->setExclusive(false);
            lifted.push_back(group);
        }
    }
    ++quiet_;
    for (Control& control : controls_) {
        if (control.id >= first && control.id <= last && control.Button() != nullptr &&
            control.Button()->isCheckable()) {
            control.Button()->setChecked(control.id == check);
        }
    }
    --quiet_;
    for (QButtonGroup* group : lifted) {
        group->setExclusive(true);
    }
}

void Dialog::EnableItem(int id, bool enable) {
    if (Control* control = Find(id)) {
        control->widget->setEnabled(enable);
    }
}

bool Dialog::IsItemEnabled(int id) const {
    const Control* control = Find(id);
    return control != nullptr && control->widget->isEnabled();
}

namespace {

// Inserts like the platform's lists do: the selection and an editable box's text stay as they were
// (the toolkit would make a first item current).
void InsertComboItem(QComboBox* combo, EditFilter* filter, int index, const QString& text,
                     std::uint32_t data) {
    // Both are read before the insertion, which may change them. `filter` may be null for a box
    // that is not editable, as it is used only for an editable one.
    const int before = combo->currentIndex();
    const QString edited = combo->isEditable() ? combo->lineEdit()->text() : QString();
    combo->insertItem(index, text, QVariant(data));
    // Only a selection that appeared by itself is undone. An existing one moves along with its
    // item when something is inserted before it.
    if (before < 0 && combo->currentIndex() >= 0) {
        combo->setCurrentIndex(-1);
    }
    if (combo->isEditable() && combo->lineEdit()->text() != edited) {
        filter->BeginProgramChange();
        combo->lineEdit()->setText(edited);
        filter->EndProgramChange();
    }
}

// Finds the first item that sorts after the text, so equal items keep the order they were added
// in: "b" goes to position 2 among "a", "B", "c". The items must already be sorted in this way.
int SortedPosition(const QString& text, int count, const std::function<QString(int)>& itemText) {
    for (int i = 0; i < count; ++i) {
        if (QString::compare(text, itemText(i), Qt::CaseInsensitive) < 0) {
            return i;
        }
    }
    return count;
}

} // namespace

// Returns where the item ended up. In a sorted list that may be in the middle, and the indexes of
// the items after it grow by one, so indexes kept from earlier calls may no longer fit.
int Dialog::AddString(int id, std::string_view cp932) {
    Control* control = Find(id);
    if (control == nullptr || !IsList(control->kind)) {
        return CB_ERR;
    }
    const QString text = FromCp932(cp932);
    const bool sorted = (control->style & kSort) != 0;
    ++quiet_;
    int index = CB_ERR;
    if (QComboBox* combo = control->Combo()) {
        index = sorted ? SortedPosition(text, combo->count(), [combo](int i) { return combo->itemText(i); })
                       : combo->count();
        InsertComboItem(combo, control->filter, index, text, 0);
    } else if (QListWidget* list = control->List()) {
        index = sorted ? SortedPosition(text, list->count(), [list](int i) { return list->item(i)->text(); })
                       : list->count();
        list->insertItem(index, text);
    }
    --quiet_;
    return index;
}

// Adds an item that has a value and no text. It goes to the end even in a list with kSort, so the
// order of the calls is the order shown.
int Dialog::AddItemData(int id, std::uint32_t value) {
    Control* control = Find(id);
    if (control == nullptr || !IsList(control->kind)) {
        return CB_ERR;
    }
    ++quiet_;
    int index = CB_ERR;
    if (QComboBox* combo = control->Combo()) {
        index = combo->count();
        InsertComboItem(combo, control->filter, index, QString(), value);
    } else if (QListWidget* list = control->List()) {
        index = list->count();
        // Creating the item with the list as its parent also appends it, so the index taken just
        // before is its own.
        auto* item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, QVariant(value));
    }
    --quiet_;
    return index;
}

// An index outside the list, such as -1, clears the selection and returns the error value. The
// procedure is not told, since quiet_ is raised.
int Dialog::SetCurSel(int id, int index) {
    Control* control = Find(id);
    if (control == nullptr) {
        return CB_ERR;
    }
    ++quiet_;
    int result = CB_ERR;
    if (QComboBox* combo = control->Combo()) {
        const bool inside = index >= 0 && index < combo->count();
        combo->setCurrentIndex(inside ? index : -1);
        result = inside ? index : CB_ERR;
    } else if (QListWidget* list = control->List()) {
        const bool inside = index >= 0 && index < list->count();
        list->clearSelection();
        if (inside) {
            // The current row is where the arrow keys go on from, and the selected item is what
            // GetCurSel reads; both are set so that they agree.
            list->setCurrentRow(index);
            list->item(index)->setSelected(true);
        }
        result = inside ? index : LB_ERR;
    }
    --quiet_;
    return result;
}

int Dialog::GetCurSel(int id) const {
    const Control* control = Find(id);
    if (control == nullptr) {
        return CB_ERR;
    }
    if (const QComboBox* combo = control->Combo()) {
        return combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
    }
    if (const QListWidget* list = control->List()) {
        // The selection is read and not the current row, because clearSelection leaves the current
        // row where it was.
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    return CB_ERR;
}

int Dialog::GetCount(int id) const {
    const Control* control = Find(id);
    if (control == nullptr) {
        return CB_ERR;
    }
    if (const QComboBox* combo = control->Combo()) {
        return combo->count();
    }
    if (const QListWidget* list = control->List()) {
        return list->count();
    }
    return CB_ERR;
}

// An unknown id, a control without a list and an index out of range all give an empty string,
// which an item without text gives too.
std::string Dialog::GetItemString(int id, int index) const {
    const Control* control = Find(id);
    if (control == nullptr || index < 0) {
        return {};
    }
    if (const QComboBox* combo = control->Combo(); combo != nullptr && index < combo->count()) {
        return Cp932Lossy(combo->itemText(index));
    }
    if (const QListWidget* list = control->List(); list != nullptr && index < list->count()) {
        return Cp932Lossy(list->item(index)->text());
    }
    return {};
}

// A result of 0 is ambiguous: it stands for a missing item, for an item added without a value and
// for a stored 0.
std::uint32_t Dialog::GetItemData(int id, int index) const {
    const Control* control = Find(id);
    if (control == nullptr || index < 0) {
        return 0;
    }
    if (const QComboBox* combo = control->Combo(); combo != nullptr && index < combo->count()) {
        return combo->itemData(index, Qt::UserRole).toUInt();
    }
    if (const QListWidget* list = control->List(); list != nullptr && index < list->count()) {
        return list->item(index)->data(Qt::UserRole).toUInt();
    }
    return 0;
}

void Dialog::ResetContent(int id) {
    Control* control = Find(id);
    if (control == nullptr) {
        return;
    }
    ++quiet_;
    if (QComboBox* combo = control->Combo()) {
        // Takes the values stored with the items away as well.
        combo->clear();
    } else if (QListWidget* list = control->List()) {
        list->clear();
    }
    --quiet_;
}

void Dialog::SetItemFocus(int id) {
    if (Control* control = Find(id)) {
        control->widget->setFocus(Qt::OtherFocusReason);
    }
}

// Offsets count CP932 bytes, as in the texts the procedure handles, while the field counts
// characters. In "あb" the first letter takes two bytes, so 2 to 3 selects the "b". An offset
// inside a two-byte letter moves to its end. A negative offset means the end of the text, so 0 and
// -1 select everything.
void Dialog::SetEditSelection(int id, int start, int end) {
    Control* control = Find(id);
    if (control == nullptr || control->edit == nullptr) {
        return;
    }
    const QString text = control->edit->text();
    // Byte offsets to character offsets.
    const auto characterAt = [&text](int bytes) {
        if (bytes < 0) {
            return static_cast<int>(text.size());
        }
        std::size_t counted = 0;
        int i = 0;
        while (i < text.size() && counted < static_cast<std::size_t>(bytes)) {
            counted += Cp932Bytes(text.mid(i, 1));
            ++i;
        }
        return i;
    };
    const int from = characterAt(start);
    // An end before the start gives an empty selection at the start.
    const int to = std::max(from, characterAt(end));
    control->edit->setSelection(from, to - from);
}

void Dialog::SetItemFont(int id, const QFont& font) {
    if (Control* control = Find(id)) {
        control->widget->setFont(font);
    }
}

void Dialog::SetCaption(std::string_view cp932) {
    setWindowTitle(FromCp932(cp932));
}

std::string Dialog::Caption() const {
    return Cp932Lossy(windowTitle());
}

// Adds width and height because QRect's right() and bottom() name the last pixel inside, one less
// than Rect expects.
Rect Dialog::GetWindowRect() const {
    const QRect frame = frameGeometry();
    return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void Dialog::MoveWindow(int x, int y, int width, int height, bool repaint) {
    // The frame, known once the window manager has framed the window, stays as it is.
    const QRect frame = frameGeometry();
    // The size asked for includes the frame, while setFixedSize takes the client area. With a
    // frame 308 wide around a client of 300, a width of 408 gives a client of 400. A size smaller
    // than the frame ends at 0.
    const int extraWidth = frame.width() - this->width();
    const int extraHeight = frame.height() - this->height();
    setFixedSize(std::max(0, width - extraWidth), std::max(0, height - extraHeight));
    // move() places a window by its frame, so the position needs no correction.
    move(x, y);
    if (repaint) {
        update();
    }
}

// The owner's screen is used, so on a desktop with several screens the area may start at a
// position other than 0. Without a screen the result is a default Rect.
Rect Dialog::ScreenArea() const {
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QRect geometry = screen->geometry();
    return {geometry.left(), geometry.top(), geometry.left() + geometry.width(),
            geometry.top() + geometry.height()};
}

// Calls the procedure directly and returns its answer; after EndDialog the answer is false.
bool Dialog::SendDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    DialogMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return Deliver(m);
}

// The message waits in the event loop. As the call is bound to the dialog, Qt drops it when the
// dialog is destroyed first, and Deliver drops it when the dialog has ended by then.
void Dialog::PostDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { SendDialogMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

// Returns whether some control has the letter. Disabled and hidden controls do not count, so a
// letter shared with one of them still acts on the other at once.
bool Dialog::MnemonicPressed(QChar letter) {
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (!letter.isNull() && controls_[i].mnemonic == letter && controls_[i].widget->isEnabled() &&
            !controls_[i].widget->isHidden()) {
            matches.push_back(i);
        }
    }
    if (matches.empty()) {
        return false;
    }
    if (matches.size() == 1) {
        ActivateMnemonic(matches.front());
        return true;
    }
    // A letter that several controls share only moves the focus among them, from the focused one on.
    const int focused = IndexOfWidget(focusWidget());
    // With matches 2, 5 and 9 and the focus at 5, the next is 9, and from 9 it goes round to 2.
    // Without a focused control the index is -1 and the first match is taken.
    auto next = std::find_if(matches.begin(), matches.end(),
                             [focused](std::size_t i) { return static_cast<int>(i) > focused; });
    const std::size_t target = next != matches.end() ? *next : matches.front();
    if (TakesFocus(controls_[target].kind)) {
        controls_[target].widget->setFocus(Qt::ShortcutFocusReason);
    } else {
        FocusAfter(target);
    }
    return true;
}

void Dialog::ActivateMnemonic(std::size_t index) {
    Control& control = controls_[index];
    if (!control.widget->isEnabled() || control.widget->isHidden()) {
        return;
    }
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        // click() sends the command through the clicked signal; unlike a check box, the push
        // button does not take the focus here.
        control.Button()->click();
        break;
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
        control.widget->setFocus(Qt::ShortcutFocusReason);
        control.Button()->click();
        break;
    case ControlKind::LeftText:
    case ControlKind::CenteredText:
    case ControlKind::RightText:
    case ControlKind::GroupBox:
        // Texts and group boxes cannot hold the focus and pass it on to the control they describe.
        FocusAfter(index);
        break;
    default:
        control.widget->setFocus(Qt::ShortcutFocusReason);
        break;
    }
}

// Goes to the next control that can take the focus, without starting again at the top; with none
// left the focus stays where it is.
void Dialog::FocusAfter(std::size_t index) {
    for (std::size_t j = index + 1; j < controls_.size(); ++j) {
        Control* target = &controls_[j];
        if (!TakesFocus(target->kind) || !target->widget->isEnabled() || target->widget->isHidden()) {
            continue;
        }
        if (target->kind == ControlKind::AutoRadioButton) {
            // Into a radio group at its checked button.
            for (std::size_t k = j; k < controls_.size() && controls_[k].group == target->group; ++k) {
                if (controls_[k].kind == ControlKind::AutoRadioButton && controls_[k].Button()->isChecked() &&
                    controls_[k].widget->isEnabled()) {
                    target = &controls_[k];
                    break;
                }
            }
        }
        target->widget->setFocus(Qt::ShortcutFocusReason);
        if (target->edit != nullptr) {
            target->edit->selectAll();
        }
        return;
    }
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Qt would act on a mnemonic by its own rules. Taking the event here gives Alt with a letter
    // the same handling as a bare letter in keyPressEvent, and returning true keeps the widget
    // from acting a second time.
    case QEvent::Shortcut: {
        const int index = IndexOfWidget(watched);
        if (index >= 0 && controls_[static_cast<std::size_t>(index)].widget == watched) {
            MnemonicPressed(controls_[static_cast<std::size_t>(index)].mnemonic);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto* focus = static_cast<QFocusEvent*>(event);
        const int index = IndexOfWidget(watched);
        // Opening a popup, such as the list of a combo box, is not leaving the control, so nothing
        // is reported.
        if (index < 0 || focus->reason() == Qt::PopupFocusReason) {
            break;
        }
        Control& control = controls_[static_cast<std::size_t>(index)];
        unsigned setCode = 0;
        unsigned killCode = 0;
        if (control.kind == ControlKind::Edit) {
            setCode = EN_SETFOCUS;
            killCode = EN_KILLFOCUS;
        } else if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::DropDownList) {
            setCode = CBN_SETFOCUS;
            killCode = CBN_KILLFOCUS;
        } else if (control.kind == ControlKind::ListBox && (control.style & kNotify) != 0) {
            setCode = LBN_SETFOCUS;
            killCode = LBN_KILLFOCUS;
        } else {
            break;
        }
        if (event->type() == QEvent::FocusIn) {
            // A combo box and its inner edit field both report here, so the flag lets only the
            // first arrival through.
            if (!control.focused) {
                control.focused = true;
                Command(control.id, setCode);
            }
        } else {
            // At FocusOut Qt already names the new focus widget. A move between a combo box and
            // its own edit field is therefore recognised and not reported as leaving. When the
            // whole window loses the focus there is no such widget, and the control is left.
            const QWidget* now = QApplication::focusWidget();
            const bool stillInside =
                now != nullptr && (now == control.widget || control.widget->isAncestorOf(now));
            if (control.focused && !stillInside) {
                control.focused = false;
                Command(control.id, killCode);
            }
        }
        break;
    }
    default:
        break;
    }
    // Focus events are only observed; the widgets still get them.
    return QDialog::eventFilter(watched, event);
}

// Sees the keys that the focused control did not use itself.
void Dialog::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the number pad carries the keypad modifier and would otherwise not count as
    // unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        CancelCommand();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        // The focused push button, else the default one, else OK.
        int id = IDOK;
        const int focused = IndexOfWidget(focusWidget());
        if (focused >= 0 &&
            (controls_[static_cast<std::size_t>(focused)].kind == ControlKind::PushButton ||
             controls_[static_cast<std::size_t>(focused)].kind == ControlKind::DefPushButton)) {
            id = controls_[static_cast<std::size_t>(focused)].id;
        } else {
            auto def = std::find_if(controls_.begin(), controls_.end(),
                                    [](const Control& c) { return c.kind == ControlKind::DefPushButton; });
            if (def != controls_.end()) {
                id = def->id;
            }
        }
        // Enter must not get round a disabled button. When no control has the id, as in a dialog
        // without an OK button, the command is still sent.
        if (const Control* target = Find(id); target != nullptr && !target->widget->isEnabled()) {
            QApplication::beep();
            return;
        }
        Command(id, BN_CLICKED);
        return;
    }
    // A letter that no control took works as a mnemonic, as it does with Alt.
    if ((modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) && event->text().size() == 1 &&
        event->text()[0].isLetterOrNumber()) {
        if (MnemonicPressed(event->text()[0].toUpper())) {
            return;
        }
    }
    // Calls QWidget and not QDialog, whose own handling of Enter and Esc would act beside the
    // rules above.
    QWidget::keyPressEvent(event);
}

// A request to close is refused and turned into the Cancel command, so the procedure decides. Once
// EndDialog has set ended_, the close goes through.
void Dialog::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    event->ignore();
    CancelCommand();
}

// Does not call QDialog::reject, which would close the dialog without a result from the procedure.
void Dialog::reject() {
    if (!ended_) {
        CancelCommand();
    }
}

} // namespace kirandel::platform
