// A stand-in for the X server's pictures of a window: logs each request and keeps the window's
// pixels as the server would, the planned seconds included once the plan ends.
#pragma once

#include "platform/desktop/server_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kirandel::testing {

class RecordingPictures final : public platform::ServerPictures {
public:
    // "store 1", "show 1 x,y wxh", "put x,y wxh", "store strip 2", "show strip 2 at x,y", "drop strip 2",
    // "drop strips", "plan 20 seconds", "end plan 5".
    std::vector<std::string> log;
    // The window's pixels (device pixels, Format_RGB32); null until the first picture is sent.
    QImage screen;
    // The plan as it was handed over, and how many of its seconds EndPlan says were sent (all by
    // default).
    std::int64_t planFirst = 0;
    std::vector<std::vector<PlannedCopy>> plan;
    std::size_t sentAtEnd = SIZE_MAX;
    bool planned = false;

    bool Store(int slot, const QImage& image) override {
        log.push_back("store " + std::to_string(slot));
        planned = false;
        slots_[static_cast<std::size_t>(slot)] = image.copy();
        return true;
    }
    void Show(int slot, const QRect& area) override {
        log.push_back("show " + std::to_string(slot) + " " + Describe(area));
        Copy(slots_[static_cast<std::size_t>(slot)], area, area.topLeft());
    }
    bool Put(const QImage& image, const QRect& area) override {
        log.push_back("put " + Describe(area));
        Copy(image, area, area.topLeft());
        return true;
    }
    int StoreStrip(const QImage& strip) override {
        std::size_t number = 0;
        while (number < strips_.size() && !strips_[number].isNull()) {
            ++number;
        }
        if (number == strips_.size()) {
            strips_.emplace_back();
        }
        strips_[number] = strip.copy();
        log.push_back("store strip " + std::to_string(number));
        return static_cast<int>(number);
    }
    bool ShowStrip(int strip, const QPoint& at) override {
        log.push_back("show strip " + std::to_string(strip) + " at " + std::to_string(at.x()) + "," +
                      std::to_string(at.y()));
        if (strip < 0 || static_cast<std::size_t>(strip) >= strips_.size() ||
            strips_[static_cast<std::size_t>(strip)].isNull()) {
            return false;
        }
        const QImage& image = strips_[static_cast<std::size_t>(strip)];
        Copy(image, image.rect(), at);
        return true;
    }
    void DropStrip(int strip) override {
        log.push_back("drop strip " + std::to_string(strip));
        planned = false;
        strips_.at(static_cast<std::size_t>(strip)) = QImage();
    }
    void DropStrips() override {
        log.push_back("drop strips");
        planned = false;
        strips_.clear();
    }
    bool PlanSeconds(std::int64_t first, const std::vector<std::vector<PlannedCopy>>& seconds) override {
        log.push_back("plan " + std::to_string(seconds.size()) + " seconds");
        planFirst = first;
        plan = seconds;
        planned = true;
        return true;
    }
    std::size_t EndPlan() override {
        const std::size_t sent = planned ? std::min(sentAtEnd, plan.size()) : 0;
        log.push_back("end plan " + std::to_string(sent));
        for (std::size_t i = 0; i < sent; ++i) {
            for (const PlannedCopy& copy : plan[i]) {
                if (copy.slot >= 0) {
                    Copy(slots_[static_cast<std::size_t>(copy.slot)], copy.area, copy.area.topLeft());
                } else {
                    const QImage& strip = strips_.at(static_cast<std::size_t>(copy.strip));
                    Copy(strip, strip.rect(), copy.at);
                }
            }
        }
        planned = false;
        return sent;
    }

    // The strips kept now.
    std::size_t StripsKept() const {
        std::size_t kept = 0;
        for (const QImage& strip : strips_) {
            kept += strip.isNull() ? 0U : 1U;
        }
        return kept;
    }

private:
    static std::string Describe(const QRect& area) {
        return std::to_string(area.x()) + "," + std::to_string(area.y()) + " " +
               std::to_string(area.width()) + "x" + std::to_string(area.height());
    }

    // The `from` area of a picture into the window at `to`; a window of another size starts black.
    void Copy(const QImage& image, const QRect& from, QPoint to) {
        const QSize size = image.size();
        if (from.size() == size && to == QPoint(0, 0) && (screen.isNull() || screen.size() != size)) {
            screen = QImage(size, QImage::Format_RGB32);
            screen.fill(Qt::black);
        }
        if (screen.isNull()) {
            return;
        }
        QPainter painter(&screen);
        QImage part = image.copy(from);
        part.setDevicePixelRatio(1);
        painter.drawImage(to, part);
    }

    std::array<QImage, kSlots> slots_;
    std::vector<QImage> strips_;
};

} // namespace kirandel::testing
