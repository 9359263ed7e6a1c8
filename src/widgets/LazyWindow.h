#pragma once
#include <functional>
#include <utility>
#include <vector>

// A long-lived window that comes into being on its first use and then lives
// until the program frees it: a global that reads like the window's pointer.
// `->`, and taking it as a pointer, make the window first (through the maker
// start-up sets); asking whether it is there (`if (Form_X)`) makes nothing and
// is true once a maker is set, as the window was always there for its
// callers. `Existing()` and `IsVisible()` answer without making it. Without a
// maker (window-free tests) it is a plain pointer that starts null.
template <class W>
class LazyWindow
{
public:
    using Maker = std::function<W *()>;

    // From now on the window is made by `make` on first use; `made` then runs
    // on it before anyone else gets it.
    void SetMaker(Maker make, std::function<void(W *)> made = {})
    {
        m_make = std::move(make);
        m_made = std::move(made);
    }

    W *Get()
    {
        // While the window is being made, it is not there yet (its own
        // constructor and those of its parts find no window, as at a start
        // that made it in order).
        if (!m_window && m_make && !m_making) {
            m_making = true;
            W *made = m_make();
            m_making = false;
            m_window = made;
            if (made && m_made)
                m_made(made);
            for (const auto &work : std::exchange(m_pending, {}))
                if (m_window)
                    work(m_window);
        }
        return m_window;
    }

    // Runs `work` on the window now if it is made, else right after it is
    // made (in the order given). The caller takes into `work` whatever it
    // reads from elsewhere, as it stands now.
    void WhenMade(std::function<void(W *)> work)
    {
        if (m_window)
            work(m_window);
        else if (m_make)
            m_pending.push_back(std::move(work));
    }
    W *Existing() const { return m_window; }
    bool IsVisible() const { return m_window && m_window->isVisible(); }

    W *operator->() { return Get(); }
    operator W *() { return Get(); }
    explicit operator bool() { return Available(); }
    explicit operator bool() const { return Available(); }

    LazyWindow &operator=(W *window)
    {
        m_window = window;
        return *this;
    }

    // Forgets the maker, then deletes the window if it was made.
    void Free()
    {
        m_make = nullptr;
        m_made = nullptr;
        m_pending.clear();
        delete std::exchange(m_window, nullptr);
    }

private:
    bool Available() const { return m_window || (m_make && !m_making); }

    W *m_window = nullptr;
    Maker m_make;
    std::function<void(W *)> m_made;
    std::vector<std::function<void(W *)>> m_pending;
    bool m_making = false;
};
