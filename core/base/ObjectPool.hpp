#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tovrin {

// Objects that are costly to build and unsafe to share between threads
// (ICU date formatters). Each is lent to one caller at a time and kept for
// the next, so a process builds only as many as were ever in use at once,
// however many short-lived threads come and go.
template <class T> class ObjectPool {
public:
    explicit ObjectPool(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Gives its object back to the pool when it goes.
    class Lease {
    public:
        Lease(ObjectPool& pool, std::unique_ptr<T> object)
            : pool_(pool), object_(std::move(object)) {}
        ~Lease() { pool_.giveBack(std::move(object_)); }

        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        T& operator*() const { return *object_; }
        T* operator->() const { return object_.get(); }

    private:
        ObjectPool& pool_;
        std::unique_ptr<T> object_;
    };

    Lease lease() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<T> object = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(object));
            }
        }
        return Lease(*this, make_());
    }

private:
    void giveBack(std::unique_ptr<T> object) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(object));
    }

    std::function<std::unique_ptr<T>()> make_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> idle_;
};

} // namespace tovrin
