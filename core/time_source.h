// The one source of "now": UTC from the system clock in the program, a settable instant in tests.
#pragma once

#include "core/calendar.h"

namespace kirandel {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // The current time in UTC, whole seconds.
    virtual TimeValue Now() const = 0;
};

class SystemTimeSource final : public TimeSource {
public:
    TimeValue Now() const override;
};

} // namespace kirandel
