/*
 * Plain forwards to libavutil, picked so that integers, doubles, structs, variadic and stacked
 * arguments all cross the lazy stubs.
 */
#include "LazyCalls.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

std::int64_t CallGcd(std::int64_t a, std::int64_t b)
{
    return av_gcd(a, b);
}

Ratio CallDoubleToRatio(double value, int max)
{
    const AVRational r = av_d2q(value, max);
    return {r.num, r.den};
}

std::size_t CallFormat(char *text, std::size_t size, int number, const char *word, double value)
{
    // Appends to what text already holds and returns the full length, old part included.
    return av_strlcatf(text, size, "%d %s %.2f", number, word, value);
}

int CallFillPlanes(std::uint8_t *planes[4], int lines[4], const std::uint8_t *source, int width, int height)
{
    // Alignment 1 packs the lines: 6 by 4 needs 24 + 6 + 6 = 36 bytes.
    return av_image_fill_arrays(planes, lines, source, AV_PIX_FMT_YUV420P, width, height, 1);
}

double CallRotation(std::int32_t angleDegrees)
{
    std::int32_t matrix[9];
    av_display_rotation_set(matrix, angleDegrees);
    return av_display_rotation_get(matrix);
}
