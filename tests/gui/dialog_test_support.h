// Shared pieces of the dialog tests: queued modal answers checked after each test, what the clock
// hands a dialog with fakes, typing, colours as pixels, the ways out like Cancel, a procedure that
// records what it receives, an environment variable set for a while, a catcher for the help pages
// opened. tests/gui/dialog_harness.h drives a procedure without a modal loop.
#pragma once

#include "dialogs/dialog_context.h"
#include "platform/color.h"
#include "platform/desktop/fonts.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_answers.h"
#include "settings/clock_settings.h"
#include "tests/support/fake_time_source.h"
#include "tests/support/recording_sound.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <QFont>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kirandel::testing {

// Every modal opened in a test takes its answer from `answers`; none may be missing or left over.
class DialogTest : public ::testing::Test {
protected:
    void TearDown() override;

    platform::ModalAnswers answers;
};

// A countdown that only remembers what it was told.
class FakeCountdown final : public Countdown {
public:
    bool CountdownRunning() const override { return running; }
    void StartCountdown(std::uint16_t minutes) override {
        running = true;
        started.push_back(minutes);
    }
    void StopCountdown() override {
        running = false;
        ++stops;
    }

    bool running = false;
    std::vector<std::uint16_t> started;
    int stops = 0;
};

// What the clock window hands a dialog, made of fakes the test sets and reads: default settings, a
// clock at 0, a sound device that logs into `sounds`, a few face names, the system's font, no owner.
struct TestDialogContext {
    TestDialogContext();

    DialogContext Context() {
        return {settings, clock, sound, countdown, fontNames, clockFont, owner, settingsFolder, soundsFolder};
    }

    ClockSettings settings;
    FakeTimeSource clock;
    CallLog sounds;
    RecordingSoundDevice sound{sounds};
    FakeCountdown countdown;
    platform::FontFamilyList fontNames;
    QFont clockFont;
    QWidget* owner = nullptr;
    std::filesystem::path settingsFolder;
    std::filesystem::path soundsFolder;
};

// Key presses that carry the characters of `text`, one per character, as typing gives them.
void TypeText(QWidget* widget, const QString& text);

// What a user does to a dialog, its controls found by id.
// Makes the window active, as on a desktop: the focus moves (and Tab selects a field's text) only there.
void Activate(QWidget& window);
// Whether the control holds the keyboard focus (an editable combo box through its edit field).
bool Focused(platform::Dialog& dialog, int id);
// A key pressed where the focus is.
void Press(platform::Dialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Replaces a field's text (an editable combo box's too) as the user does: all selected, typed over.
void Retype(platform::Dialog& dialog, int id, const std::string& utf8);
// Picks an item of a list from its drop-down.
void Pick(platform::Dialog& dialog, int id, int index);

// A colour as the pixels of a picture hold it.
QRgb ToRgb(platform::ColorRef color);

// One key of a walk through a dialog, and the control that must hold the focus after it.
struct KeyStep {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int focus;
};
// Presses each step's key and checks where the focus went.
void WalkKeys(platform::Dialog& dialog, std::span<const KeyStep> steps);

// A way of leaving a dialog other than OK, and how many help pages it opens on the way.
struct LeaveCase {
    const char* name;
    std::function<void(platform::Dialog&)> leave;
    std::size_t helpPages;
};
// Cancel, Esc, the close button and Help: the ways out that every dialog answers like Cancel.
std::vector<LeaveCase> LeavesLikeCancel();

// A WM_COMMAND or WM_VSCROLL a procedure received.
struct Received {
    unsigned message = 0;
    int id = 0;
    unsigned code = 0;

    bool operator==(const Received&) const = default;
};

// A procedure that records the commands and scrolls it gets, lets `init` answer WM_INITDIALOG
// (TRUE by default), ends the dialog with 0 on IDCANCEL and with 1 on IDOK.
struct RecordingProc {
    std::vector<Received> received;
    std::function<bool(platform::Dialog&)> init;

    platform::DialogProc Proc();
    bool Got(unsigned message, int id, unsigned code) const;
};

// An environment variable set (or unset, for nullptr) for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable();

private:
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

// Pages the help opens, caught instead of reaching a browser. While it lives the PATH is empty, so
// that the help finds no xdg-open and goes through the toolkit, whose handler this is.
class HelpCatcher : public QObject {
    Q_OBJECT

public:
    HelpCatcher();
    ~HelpCatcher() override;

    std::vector<QUrl> opened;

private:
    ScopedVariable path_{"PATH", ""};

public slots:
    void Open(const QUrl& url);
};

} // namespace kirandel::testing
