#pragma once
// The event an armed vehicle raises while its detection box holds the player: a list of handlers
// without arguments. Handlers may add or remove handlers while it is being raised; those added
// run from the next raise, those removed do not run again.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class playerCatched {
public:
    using Handler = std::function<void()>;
    using Id = uint64_t;

    /// Adds a handler; the id removes it again.
    Id add(Handler handler) {
        handlers_.push_back({++last_id_, std::move(handler)});
        return last_id_;
    }
    void remove(Id id) {
        for (Entry& e : handlers_)
            if (e.id == id) e.id = 0;
        if (raising_ == 0) compact();
    }
    void raise() {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].id != 0) {
                Handler h = handlers_[i].handler;  // a handler may grow the list meanwhile
                h();
            }
        if (--raising_ == 0) compact();
    }
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : handlers_) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        Id id = 0;
        Handler handler;
    };
    void compact() { std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; }); }

    std::vector<Entry> handlers_;
    Id last_id_ = 0;
    int raising_ = 0;
};
