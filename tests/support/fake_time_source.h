// A time source that says whatever instant the test sets.
#pragma once

#include "core/time_source.h"

namespace kirandel::testing {

class FakeTimeSource final : public TimeSource {
public:
    explicit FakeTimeSource(TimeValue now = 0) : now_(now) {}
    TimeValue Now() const override { return now_; }
    void Set(TimeValue now) { now_ = now; }
    void Advance(TimeValue seconds) { now_ += seconds; }

private:
    TimeValue now_;
};

} // namespace kirandel::testing
