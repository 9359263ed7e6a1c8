#pragma once
// A bounded queue between two threads of a pipeline. Close() wakes every
// waiter: Push then refuses, Pop drains what is left and then returns false.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

template <typename T>
class WorkQueue
{
public:
    explicit WorkQueue(size_t capacity) : capacity_(capacity) {}

    bool Push(T item)
    {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [this] { return closed_ || items_.size() < capacity_; });
        if (closed_)
            return false;
        items_.push_back(std::move(item));
        notEmpty_.notify_one();
        return true;
    }

    // Drops the oldest item when full instead of waiting (for sources that
    // must not be held up).
    bool PushDroppingOldest(T item, bool *dropped = nullptr)
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return false;
        const bool full = items_.size() >= capacity_;
        if (full)
            items_.pop_front();
        if (dropped)
            *dropped = full;
        items_.push_back(std::move(item));
        notEmpty_.notify_one();
        return true;
    }

    // The same, but the item dropped is the oldest `mayDrop` allows; when it
    // allows none, the queue goes beyond its capacity (for the few items
    // that must not be lost).
    template <typename MayDrop>
    bool PushDroppingOldest(T item, MayDrop mayDrop, bool *dropped)
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return false;
        *dropped = false;
        if (items_.size() >= capacity_) {
            for (auto i = items_.begin(); i != items_.end(); ++i)
                if (mayDrop(*i)) {
                    items_.erase(i);
                    *dropped = true;
                    break;
                }
        }
        items_.push_back(std::move(item));
        notEmpty_.notify_one();
        return true;
    }

    bool Pop(T &item)
    {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [this] { return closed_ || !items_.empty(); });
        return TakeFront(item);
    }

    // Takes an item when one is there, without waiting.
    bool TryPop(T &item)
    {
        std::lock_guard lock(mutex_);
        return TakeFront(item);
    }

    void Close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

private:
    bool TakeFront(T &item)   // with mutex_ held
    {
        if (items_.empty())
            return false;
        item = std::move(items_.front());
        items_.pop_front();
        notFull_.notify_one();
        return true;
    }

    std::mutex mutex_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<T> items_;
    size_t capacity_;
    bool closed_ = false;
};
