// The clock on two monitors (the offscreen platform's screens of two_monitors.json): a position saved in
// any corner of either monitor comes back there at every start, and a window that grows keeps its monitor.
#include "clock_window_fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace kirandel {
namespace {

class TwoMonitorsTest : public testing::ClockWindowFixture {
protected:
    void SetUp() override {
        ClockWindowFixture::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kPrimary);
    }

    void WriteSettings(const std::string& env) {
        WriteFile("[ENV]\nTimeZone=540\n" + env + "[LOCAL]\nCITY0=Tokyo,540\n");
    }

    void WritePosition(QPoint position) {
        WriteSettings("xStart=" + std::to_string(position.x()) + "\nyStart=" + std::to_string(position.y()) +
                      "\n");
    }

    // The clock's size in this test's clock text, from a start in the primary monitor's top-left corner.
    QSize ClockSize() {
        WritePosition({0, 0});
        Start();
        const QSize size = window_->size();
        window_->close();
        return size;
    }

    static constexpr QRect kPrimary{0, 0, 800, 900};
    static constexpr QRect kRight{800, 0, 1024, 768};
};

QPoint Corner(const QRect& monitor, bool right, bool bottom, QSize size) {
    return {right ? monitor.left() + monitor.width() - size.width() : monitor.left(),
            bottom ? monitor.top() + monitor.height() - size.height() : monitor.top()};
}

TEST_F(TwoMonitorsTest, ASavedCornerOfEitherMonitorComesBackThereAtEveryStart) {
    const QSize size = ClockSize();
    struct Case {
        const char* monitorName;
        QRect monitor;
    };
    for (const Case& m : {Case{"primary", kPrimary}, Case{"right", kRight}}) {
        for (const bool right : {false, true}) {
            for (const bool bottom : {false, true}) {
                const QPoint corner = Corner(m.monitor, right, bottom, size);
                SCOPED_TRACE(std::string(m.monitorName) + (bottom ? " bottom" : " top") +
                             (right ? "-right" : "-left"));
                WritePosition(corner);
                for (int start = 1; start <= 2; ++start) {
                    SCOPED_TRACE("start " + std::to_string(start));
                    Start();
                    EXPECT_EQ(window_->pos(), corner);
                    EXPECT_EQ(window_->size(), size);
                    window_->close(); // saves the position
                    const std::string file = FileText();
                    EXPECT_NE(file.find("xStart=" + std::to_string(corner.x()) + "\n"), std::string::npos)
                        << file;
                    EXPECT_NE(file.find("yStart=" + std::to_string(corner.y()) + "\n"), std::string::npos)
                        << file;
                }
            }
        }
    }
}

TEST_F(TwoMonitorsTest, AWindowThatGrowsInARightCornerGrowsToTheLeftOnItsMonitor) {
    const QSize size = ClockSize();
    bool countdown = false;
    auto events = std::make_unique<testing::TestEvents>(clock_, eventLog_);
    events->caption = [&countdown](ClockTextBuffer& text) {
        if (countdown) {
            text.Assign("TIMER [02:59] TIMER [02:59] TIMER [02:59] TIMER [02:59] TIMER [02:59]");
        }
        return countdown;
    };
    WritePosition(Corner(kPrimary, true, false, size));
    MakeWindow(std::move(events));
    ShowWindow();
    ASSERT_EQ(window_->pos(), Corner(kPrimary, true, false, size));

    countdown = true;
    Tick();
    // Its centre in the old place, with the new width, would lie on the right monitor.
    ASSERT_GT(window_->width(), 2 * size.width());
    EXPECT_EQ(window_->pos(), Corner(kPrimary, true, false, window_->size()));
}

} // namespace
} // namespace kirandel
