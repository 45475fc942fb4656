// Defaults of the settings record that need converting.
#include "settings/clock_settings.h"

#include "cp932/cp932.h"

namespace kirandel {

const std::string& DefaultTimerMessage() {
    static const std::string text = Cp932FromUtf8("時間です.");
    return text;
}

} // namespace kirandel
