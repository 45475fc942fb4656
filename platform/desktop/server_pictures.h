// The pictures of a window that the X server keeps for it: what the clock's face is sent through.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kirandel::platform {

// Two whole pictures in slots (the colon on and off), strips of pictures copied where they belong,
// and a plan of coming seconds sent from a thread of the pictures' own. All areas and places are in
// device pixels; every picture is Format_RGB32. `WindowPictures` is the X server's; tests record.
class ServerPictures {
public:
    static constexpr int kSlots = 2;

    virtual ~ServerPictures() = default;

    // Uploads a picture of the whole window into a slot; false when it cannot be kept so.
    virtual bool Store(int slot, const QImage& image) = 0;
    // Copies the area of a stored picture into the window.
    virtual void Show(int slot, const QRect& area) = 0;
    // Sends the area of a picture of the whole window straight into the window, for a picture that
    // is shown once; false when it cannot be sent so.
    virtual bool Put(const QImage& image, const QRect& area) = 0;

    // Strips kept in the server, copied into the window where they belong: with seconds shown a tick
    // is one small copy. StoreStrip uploads one and returns its number, or -1 when it cannot be kept.
    virtual int StoreStrip(const QImage& strip) = 0;
    // Copies a stored strip into the window with its top left corner at `at`; false for no strip.
    virtual bool ShowStrip(int strip, const QPoint& at) = 0;
    // Frees one strip; its number may be given to a later one.
    virtual void DropStrip(int strip) = 0;
    // Frees every strip; the numbers given so far mean nothing any more.
    virtual void DropStrips() = 0;

    // What a coming second copies: a stored slot's area, or a strip at its place.
    struct PlannedCopy {
        int slot = -1;
        QRect area;
        int strip = -1;
        QPoint at;
        bool operator==(const PlannedCopy&) const = default;
    };
    // Second `first` + i (wall-clock seconds since 1970) is shown by seconds[i]'s copies, sent at its
    // tick; false when that cannot be. Replaces any plan. Storing a picture, dropping strips and the
    // end of the pictures end the plan.
    virtual bool PlanSeconds(std::int64_t first, const std::vector<std::vector<PlannedCopy>>& seconds) = 0;
    // Ends the plan; returns how many of its seconds were shown.
    virtual std::size_t EndPlan() = 0;
};

} // namespace kirandel::platform
