// Names, roles and actions of the dialog controls for assistive technology.
#include "platform/dialogs/dialog_accessibility.h"

#include "platform/dialogs/dialog_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace kirandel::platform {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A combo box's template height includes its dropped list; closed, it is one line like an edit field.
constexpr int kClosedComboHeight = 12;

// The text as the control shows it, without the "&" of its mnemonic ("&&" shows one "&").
QString WithoutMnemonic(const QString& shown) {
    QString out;
    out.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == u'&' && i + 1 < shown.size()) {
            ++i;
        }
        out += shown[i];
    }
    return out;
}

QString OwnText(const ControlTemplate& control) {
    return WithoutMnemonic(MnemonicText(FromUtf8(control.text)));
}

// Static texts that say what something is; one with an id shows what the dialog puts there.
bool IsLabel(const ControlTemplate& control) {
    return IsText(control.kind) && control.id == kNoControlId;
}

bool NamedByLabels(ControlKind kind) {
    return kind == ControlKind::Edit || IsList(kind) || kind == ControlKind::VScrollBar;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Box BoxOf(const ControlTemplate& control) {
    const DialogUnitsRect& r = control.rect;
    int height = r.cy;
    if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::DropDownList) {
        height = std::min(height, kClosedComboHeight);
    }
    return {r.x, r.y, r.x + r.cx, r.y + height};
}

// The nearest static text, check box or radio button to the left of control `at` on its row.
std::size_t RowLabel(std::span<const ControlTemplate> controls, std::size_t at) {
    const Box box = BoxOf(controls[at]);
    std::size_t found = kNone;
    int nearest = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& c = controls[i];
        if (!IsLabel(c) && c.kind != ControlKind::AutoCheckBox && c.kind != ControlKind::AutoRadioButton) {
            continue;
        }
        const Box other = BoxOf(c);
        if (other.right <= box.left && other.top < box.bottom && box.top < other.bottom &&
            other.right > nearest) {
            nearest = other.right;
            found = i;
        }
    }
    return found;
}

// The nearest static text above control `at` that overlaps it sideways, when it labels no control.
std::size_t ColumnHeading(std::span<const ControlTemplate> controls, std::size_t at,
                          const std::vector<bool>& labelling) {
    const Box box = BoxOf(controls[at]);
    std::size_t found = kNone;
    int nearest = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!IsLabel(controls[i])) {
            continue;
        }
        const Box other = BoxOf(controls[i]);
        if (other.bottom <= box.top && other.left < box.right && box.left < other.right &&
            other.bottom > nearest) {
            nearest = other.bottom;
            found = i;
        }
    }
    return found != kNone && !labelling[found] ? found : kNone;
}

// Replaces the toolkit's interface of the control, should anything have asked for it already.
void UseInterface(QAccessibleInterface* replacement) {
    if (QAccessibleInterface* present = QAccessible::queryAccessibleInterface(replacement->object())) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(present));
    }
    QAccessible::registerAccessibleInterface(replacement);
}

// A check box or radio button. The toolkit's own action toggles the state without the click the dialog
// procedure is told of, so the dialog would not follow (a field it enables stays as it was); this
// one clicks, once the caller's request is answered.
class AutoButtonAccessible final : public QAccessibleWidget {
public:
    AutoButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return WithoutMnemonic(Button()->text());
        }
        if (t == QAccessible::Accelerator) {
            return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        s.pressed = Button()->isDown();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            if (widget()->isEnabled()) {
                QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        const QString key = text(QAccessible::Accelerator);
        if (action == toggleAction() && !key.isEmpty()) {
            return {key};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A combo box named by its label (the toolkit's own takes the shown item as the name on this
// platform), its item as the value; the list and the edit field as its children.
class ComboAccessible final : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(Combo()->view());
        }
        if (index == 1 && Combo()->isEditable()) {
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (child->object() == Combo()->view()) {
            return 0;
        }
        return Combo()->isEditable() && child->object() == Combo()->lineEdit() ? 1 : -1;
    }

    // The edit field takes the typing, though the combo box holds the focus.
    QAccessibleInterface* focusChild() const override {
        return Combo()->isEditable() && Combo()->hasFocus() ? child(1) : QAccessibleWidget::focusChild();
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
        }
        if (t == QAccessible::Accelerator) {
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo()->view()->isVisible();
        s.collapsed = !s.expanded;
        s.editable = Combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (Combo()->view()->isVisible()) {
            Combo()->hidePopup();
        } else {
            Combo()->showPopup();
        }
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// Spin arrows: increase and decrease press an arrow and let it go, as a click on it does.
class SpinArrowsAccessible final : public QAccessibleWidget {
public:
    explicit SpinArrowsAccessible(QWidget* arrows) : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

    QStringList actionNames() const override {
        if (!widget()->isEnabled()) {
            return {};
        }
        return {increaseAction(), decreaseAction()};
    }

    void doAction(const QString& action) override {
        if (!widget()->isEnabled() || (action != increaseAction() && action != decreaseAction())) {
            return;
        }
        const bool up = action == increaseAction();
        QPointer<QWidget> arrows = widget();
        QMetaObject::invokeMethod(
            arrows,
            [arrows, up] {
                if (!arrows) {
                    return;
                }
                const QPointF at(arrows->width() / 2.0, arrows->height() * (up ? 0.25 : 0.75));
                const QPointF global = arrows->mapToGlobal(at);
                QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(arrows, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                QCoreApplication::sendEvent(arrows, &release);
            },
            Qt::QueuedConnection);
    }
};

} // namespace

std::vector<ControlNaming> NameControls(std::span<const ControlTemplate> controls) {
    const std::size_t count = controls.size();
    // The label each field is led to from: the last static text before it, nothing that takes the
    // focus between.
    std::vector<std::size_t> ledFrom(count, kNone);
    std::vector<bool> labelling(count, false);
    std::size_t lastLabel = kNone;
    for (std::size_t i = 0; i < count; ++i) {
        const ControlTemplate& control = controls[i];
        if (IsLabel(control)) {
            lastLabel = i;
            continue;
        }
        if (NamedByLabels(control.kind) && lastLabel != kNone) {
            ledFrom[i] = lastLabel;
            labelling[lastLabel] = true;
        }
        if (TakesFocus(control.kind)) {
            lastLabel = kNone;
        }
    }

    std::vector<ControlNaming> names(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ControlTemplate& control = controls[i];
        ControlNaming& naming = names[i];
        if (!NamedByLabels(control.kind)) {
            if (control.kind != ControlKind::Icon) {
                naming.name = OwnText(control);
            }
            continue;
        }
        const std::size_t label = ledFrom[i] != kNone ? ledFrom[i] : RowLabel(controls, i);
        QStringList parts;
        for (const std::size_t part : {label, ColumnHeading(controls, i, labelling)}) {
            if (part != kNone) {
                parts << OwnText(controls[part]);
                naming.labels.push_back(part);
            }
        }
        naming.name = parts.join(u' ');
    }
    return names;
}

void ExposeControls(std::vector<DialogControl>& controls) {
    std::vector<ControlTemplate> sources;
    sources.reserve(controls.size());
    for (const DialogControl& control : controls) {
        sources.push_back(*control.source);
    }
    const std::vector<ControlNaming> names = NameControls(sources);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        DialogControl& control = controls[i];
        if (NamedByLabels(control.kind)) {
            control.widget->setAccessibleName(names[i].name);
            if (control.edit != nullptr && control.edit != control.widget) {
                control.edit->setAccessibleName(names[i].name);
            }
        }
        switch (control.kind) {
        case ControlKind::AutoCheckBox:
            UseInterface(new AutoButtonAccessible(control.Button(), QAccessible::CheckBox));
            break;
        case ControlKind::AutoRadioButton:
            UseInterface(new AutoButtonAccessible(control.Button(), QAccessible::RadioButton));
            break;
        case ControlKind::ComboBox:
        case ControlKind::DropDownList:
            UseInterface(new ComboAccessible(control.Combo()));
            break;
        case ControlKind::VScrollBar:
            UseInterface(new SpinArrowsAccessible(control.widget));
            break;
        default:
            break;
        }
    }

    // The toolkit tells a label's buddy as the control it labels; a label without a mnemonic that
    // names nothing there (a column heading over the next field) leads nowhere.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(controls[i].widget);
        if (label == nullptr || label->buddy() == nullptr || !IsText(controls[i].kind) ||
            !controls[i].mnemonic.isNull()) {
            continue;
        }
        const auto buddy = std::find_if(controls.begin(), controls.end(), [label](const DialogControl& c) {
            return c.widget == label->buddy();
        });
        if (buddy == controls.end()) {
            continue;
        }
        const auto& parts = names[static_cast<std::size_t>(buddy - controls.begin())].labels;
        if (std::find(parts.begin(), parts.end(), i) == parts.end()) {
            label->setBuddy(nullptr);
        }
    }
}

} // namespace kirandel::platform
