// The system clock as the program's time source.
#include "core/time_source.h"

#include <chrono>

namespace kirandel {

TimeValue SystemTimeSource::Now() const {
    const auto now = std::chrono::system_clock::now();
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

} // namespace kirandel
