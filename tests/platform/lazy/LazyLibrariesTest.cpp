// The stubs through which the program reaches the libraries it loads on
// first use: nothing is loaded before the first call, and every call reaches
// its function with its arguments whole (integers, floating point, variadic,
// on the stack) and brings its result back, also when several threads make
// the first call at once.
#include "LazyCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <link.h>
#include <string>
#include <thread>
#include <vector>

namespace {
bool Loaded(const char *name)
{
    struct Search {
        const char *name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name))
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
} // namespace

TEST(LazyLibraries, NothingLoadsBeforeTheFirstCall)
{
    EXPECT_FALSE(Loaded("libavutil"));
    EXPECT_EQ(CallGcd(12, 18), 6);
    EXPECT_TRUE(Loaded("libavutil"));
    EXPECT_EQ(CallGcd(35, 21), 7) << "the second call goes straight to the function";
}

TEST(LazyLibraries, ArgumentsAndResultsPassWhole)
{
    const Ratio half = CallDoubleToRatio(0.5, 100);
    EXPECT_EQ(half.num, 1);
    EXPECT_EQ(half.den, 2);
    const Ratio rate = CallDoubleToRatio(29.97, 100000);
    EXPECT_EQ(rate.num, 2997);
    EXPECT_EQ(rate.den, 100);

    char text[64] = "x:";
    EXPECT_EQ(CallFormat(text, sizeof text, -42, "ok", 2.25), std::strlen("x:-42 ok 2.25"));
    EXPECT_STREQ(text, "x:-42 ok 2.25");

    std::vector<std::uint8_t> picture(6 * 4 * 3 / 2);
    std::uint8_t *planes[4] = {};
    int lines[4] = {};
    EXPECT_EQ(CallFillPlanes(planes, lines, picture.data(), 6, 4), int(picture.size()));
    EXPECT_EQ(lines[0], 6);
    EXPECT_EQ(lines[1], 3);
    EXPECT_EQ(planes[1], picture.data() + 24);

    EXPECT_NEAR(std::abs(CallRotation(90)), 90.0, 1e-9);
    EXPECT_NEAR(CallRotation(0), 0.0, 1e-9);
}

TEST(LazyLibraries, FirstCallFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<long long> results(16, 0);
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([i, &results] { results[i] = CallGcd(6 * (i + 1), 4 * (i + 1)); });
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(results[i], 2 * (i + 1)) << i;
}
