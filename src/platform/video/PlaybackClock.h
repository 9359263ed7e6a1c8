#pragma once
// Where playback stands, in seconds of the video (frame n starts at
// (n - 1) / rate). Runs on the steady clock at the playing speed, or follows
// an outside source (the sound being heard) while that source has a time.
#include <chrono>
#include <cmath>
#include <functional>

class PlaybackClock
{
public:
    using Source = std::function<double()>;   // NaN when it has no time

    void Start(double seconds, double speed)
    {
        anchor_ = seconds;
        speed_ = speed;
        wall_ = std::chrono::steady_clock::now();
    }
    void SetSource(Source source) { source_ = std::move(source); }
    double Speed() const { return speed_; }

    double Now()
    {
        const auto now = std::chrono::steady_clock::now();
        if (source_) {
            const double t = source_();
            if (!std::isnan(t)) {
                // Re-anchored at each reading, so that the steady clock carries
                // on from the last heard time when the sound stops.
                anchor_ = t;
                wall_ = now;
                return t;
            }
        }
        return anchor_ + std::chrono::duration<double>(now - wall_).count() * speed_;
    }

private:
    double anchor_ = 0;
    double speed_ = 1;
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    Source source_;
};
