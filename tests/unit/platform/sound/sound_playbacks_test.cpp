// When an audio thread's playbacks are deleted: deleting one may run any other work on the set, as
// work over the set may end any of them.
#include "platform/sound/sound_playbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kirandel::platform {
namespace {

class FakePlayback;
using Set = PlaybackSet<FakePlayback>;

struct Record {
    int made = 0;
    std::vector<int> deleted;
    std::function<void(Set&)> onFirstDelete; // the work the toolkit runs as the first one is deleted
};

class FakePlayback {
public:
    FakePlayback(Set& set, Record& record, int id) : set_(set), record_(record), id_(id) { ++record_.made; }

    ~FakePlayback() {
        EXPECT_TRUE(stopped_) << "playback " << id_ << " deleted while it played";
        EXPECT_EQ(set_.Find(id_), nullptr) << "playback " << id_ << " deleted while in the set";
        EXPECT_EQ(std::count(record_.deleted.begin(), record_.deleted.end(), id_), 0)
            << "playback " << id_ << " deleted twice";
        record_.deleted.push_back(id_);
        if (auto work = std::exchange(record_.onFirstDelete, nullptr)) {
            work(set_);
        }
    }

    FakePlayback(const FakePlayback&) = delete;
    FakePlayback& operator=(const FakePlayback&) = delete;

    void Stop() { stopped_ = true; }

private:
    Set& set_;
    Record& record_;
    const int id_;
    bool stopped_ = false;
};

int AddTo(Set& set, Record& record) {
    return set.Add([&](int id) { return std::make_unique<FakePlayback>(set, record, id); });
}

TEST(SoundPlaybacks, WorkRunWhileOneIsDeletedFindsTheSetWhole) {
    struct Case {
        const char* name;
        std::function<void(Set&, Record&)> work;
        std::vector<int> playingAfter; // of 1, 2, 3 and what the work adds
    };
    const Case cases[] = {
        // The first one's own end, reported once more.
        {"retired again", [](Set& set, Record&) { EXPECT_FALSE(set.Retire(1)); }, {2, 3}},
        // The program ends: every sound stops and is deleted at once.
        {"all ended",
         [](Set& set, Record&) {
             set.RetireAll();
             set.Reap();
         },
         {}},
        // A new WAVE sound ends the one playing and starts.
        {"next sound",
         [](Set& set, Record& record) {
             EXPECT_TRUE(set.Retire(2));
             EXPECT_EQ(AddTo(set, record), 4);
         },
         {3, 4}},
        {"reaped meanwhile",
         [](Set& set, Record&) {
             EXPECT_TRUE(set.Retire(3));
             set.Reap();
         },
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set set;
        Record record;
        for (int i = 0; i < 3; ++i) {
            AddTo(set, record);
        }
        record.onFirstDelete = [&](Set& s) { c.work(s, record); };
        EXPECT_TRUE(set.Retire(1));
        EXPECT_EQ(set.Find(1), nullptr);
        EXPECT_TRUE(record.deleted.empty()) << "deleted before the reap";
        set.Reap();

        std::vector<int> playing;
        for (int id = 1; id <= 4; ++id) {
            if (set.Find(id) != nullptr) {
                playing.push_back(id);
            }
        }
        EXPECT_EQ(playing, c.playingAfter);
        EXPECT_EQ(set.Ids(), c.playingAfter);
        set.RetireAll();
        set.Reap();
        EXPECT_TRUE(set.Empty());
        EXPECT_EQ(static_cast<int>(record.deleted.size()), record.made);
    }
}

} // namespace
} // namespace kirandel::platform
