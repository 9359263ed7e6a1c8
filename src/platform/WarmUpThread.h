#pragma once
#include <functional>
#include <thread>

// Work begun on a thread of its own as the program starts, so that it is
// done by the time the program needs it. Wait() returns once it is done (at
// once on later calls, or when none was begun); the object's end waits too.
class WarmUpThread
{
public:
    WarmUpThread() = default;
    ~WarmUpThread() { Wait(); }
    WarmUpThread(const WarmUpThread &) = delete;
    WarmUpThread &operator=(const WarmUpThread &) = delete;

    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

protected:
    void Begin(std::function<void()> work) { m_thread = std::thread(std::move(work)); }

private:
    std::thread m_thread;
};
