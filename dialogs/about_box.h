// The version box AboutBox.
#pragma once

#include "platform/dialogs/dialog.h"

#include <cstdint>

class QWidget;

namespace kirandel {

// The version box keeps nothing while it is open.
struct AboutBoxState {};

// OK ends it with 1, Cancel with 0; Help opens the help's index and ends it with 0.
bool AboutBoxProc(AboutBoxState& state, platform::Dialog& dialog, const platform::DialogMessage& message);

// Runs AboutBox modally, owned by `owner`; the caller has no use for the result.
std::intptr_t ShowAboutBox(QWidget* owner);

} // namespace kirandel
