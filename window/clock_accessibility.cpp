// The clock window for assistive technology: its interface, made by a factory, and the line told.
#include "window/clock_accessibility.h"

#include "platform/text_codec.h"
#include "window/clock_events.h"
#include "window/clock_window.h"

#include <QAccessibleWidget>

#include <utility>

namespace kirandel {

namespace {

// Gives assistive technology the window's line by two routes that share this composer, so both
// tell the same text. When asked, the interface made by the factory goes through the window to its
// ClockAccessibility, which composes the line on the spot. Unasked, a paint leads to Announce,
// which compares fresh bytes with those last told and sends events only on a difference. The
// constructor sets both up: the factory once, the activation observer for each object.
std::string AccessibleClockBytes(const ClockState& state, const TimeSource& clock, ClockEvents& events) {
    ClockTextBuffer caption;
    if (events.ComposeCaption(caption)) {
        return caption.Text();
    }
    const ClockSettings& settings = state.settings;
    ClipboardTextBuffer text;
    return ComposeClipboardText(settings.Form, ShownCity(settings.CityTable, settings.CurrentCity), clock,
                                text);
}

// The window's interface: the line as its name and as its text. The title stays as the description.
class ClockAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ClockAccessible(ClockWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The text base lies at its own address inside the object, and the caller gets a bare
            // void*: without the cast it would take the wrong part for the interface.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return Line();
        }
        if (t == QAccessible::Description) {
            return widget()->windowTitle();
        }
        return QAccessibleWidget::text(t);
    }

    // The text: read only, nothing selected, the caret at its start.
    QString text(int startOffset, int endOffset) const override {
        const QString line = Line();
        // A negative end means up to the line's end. The end is settled first and is never below
        // 0, which keeps the clamp's bounds in order: in a line of 5, offsets 3 and 99 give two
        // characters, 4 and 2 give none.
        const qsizetype end = endOffset < 0 ? line.size() : std::min<qsizetype>(endOffset, line.size());
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, end);
        return line.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Line().size()); }
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The downcast holds because the factory makes this object only after a successful
    // qobject_cast to ClockWindow.
    QString Line() const { return static_cast<ClockWindow*>(widget())->Accessibility().Line(); }
};

QAccessibleInterface* ClockAccessibleFactory(const QString& key, QObject* object) {
    if (key != QLatin1StringView(ClockWindow::staticMetaObject.className())) {
        // Null leaves objects of other classes to the toolkit's other factories.
        return nullptr;
    }
    auto* window = qobject_cast<ClockWindow*>(object);
    return window != nullptr ? new ClockAccessible(window) : nullptr;
}

} // namespace

ClockAccessibility::ClockAccessibility(QWidget& window, const ClockState& state, const TimeSource& clock,
                                       ClockEvents& events)
    : window_(window), state_(state), clock_(clock), events_(events) {
    // Before the window is first asked for (its title is set next): the toolkit keeps what it made.
    static const bool installed = [] {
        QAccessible::installFactory(ClockAccessibleFactory);
        return true;
    }();
    (void)installed;
    QAccessible::installActivationObserver(this);
    // The observer hears only of changes, so a listener that is already there has to be asked for
    // here.
    active_ = QAccessible::isActive();
}

ClockAccessibility::~ClockAccessibility() {
    // The toolkit keeps a bare pointer to this observer and would otherwise call it after its end.
    QAccessible::removeActivationObserver(this);
}

void ClockAccessibility::accessibilityActiveChanged(bool active) {
    active_ = active;
    if (!active) {
        // Forgetting the last line makes the first paint for the next listener tell it again, even
        // if it has not changed.
        announcedBytes_.clear();
        announced_.clear();
    }
}

QString ClockAccessibility::Line() const {
    return platform::FromCp932(AccessibleClockBytes(state_, clock_, events_));
}

void ClockAccessibility::Announce() {
    std::string bytes = AccessibleClockBytes(state_, clock_, events_);
    if (bytes == announcedBytes_) {
        return;
    }
    announcedBytes_ = std::move(bytes);
    // Conversion waits until the bytes are known to differ. The exchange stores the new text and
    // hands back the old, which the text event below needs.
    const QString before = std::exchange(announced_, platform::FromCp932(announcedBytes_));
    ++announcements_;
    QAccessibleEvent named(&window_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // Told as a whole replacement: at position 0 all of the old line goes and all of the new one
    // comes.
    QAccessibleTextUpdateEvent changed(&window_, 0, before, announced_);
    QAccessible::updateAccessibility(&changed);
}

} // namespace kirandel
