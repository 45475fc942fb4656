// The event messages of alarms and the countdown: a modal box the platform shows.
#pragma once

#include <string>

namespace kirandel {

class EventMessageBox {
public:
    virtual ~EventMessageBox() = default;

    // Shows `text` under `caption` (both CP932) with no owner window, an OK button and the exclamation
    // icon, and returns when the user has closed it. The clock keeps ticking meanwhile, so the
    // caller's state may be re-entered before this returns.
    virtual void ShowEventMessage(std::string text, std::string caption) = 0;
};

} // namespace kirandel
