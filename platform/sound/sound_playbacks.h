// The sounds of one audio thread by id, and when they are deleted. A playback may be ended from work
// that runs while it is in use (a callback it made, a turn over the set), so it leaves the set, stopped,
// before it is deleted, and is deleted only by Reap, run by itself from the thread's loop: the work
// that runs meanwhile finds the set whole and no playback half deleted.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kirandel::platform {

// `Playback::Stop()` ends its sound at once and runs no events.
template <typename Playback>
class PlaybackSet {
public:
    // Adds what `make(id)` returns under a new id, never 0.
    template <typename Make>
    int Add(Make&& make) {
        const int id = ++lastId_;
        playing_.emplace(id, std::forward<Make>(make)(id));
        return id;
    }

    // The playback with that id while it plays; null once retired, and for 0.
    Playback* Find(int id) const {
        const auto it = playing_.find(id);
        return it == playing_.end() ? nullptr : it->second.get();
    }

    // The ids of those playing, lowest first: a copy, so that work over them may retire any.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        ids.reserve(playing_.size());
        for (const auto& entry : playing_) {
            ids.push_back(entry.first);
        }
        return ids;
    }

    // Stops it and keeps it for Reap; false, and nothing done, when it is not playing.
    bool Retire(int id) {
        auto node = playing_.extract(id);
        if (!node) {
            return false;
        }
        node.mapped()->Stop();
        retired_.push_back(std::move(node.mapped()));
        return true;
    }

    void RetireAll() {
        while (!playing_.empty()) {
            Retire(playing_.begin()->first);
        }
    }

    // Deletes what has been retired, and what is retired while it runs.
    void Reap() {
        while (!retired_.empty()) {
            std::vector<std::unique_ptr<Playback>> dying = std::exchange(retired_, {});
            dying.clear();
        }
    }

    bool Empty() const { return playing_.empty() && retired_.empty(); }

private:
    int lastId_ = 0;
    std::map<int, std::unique_ptr<Playback>> playing_;
    std::vector<std::unique_ptr<Playback>> retired_;
};

} // namespace kirandel::platform
