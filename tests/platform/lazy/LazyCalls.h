#pragma once
// Calls into libavutil, kept in a library of their own so that the test
// program reaches them through the stubs of libraries loaded on first use.
#include <cstddef>
#include <cstdint>

struct Ratio {
    int num, den;
};

std::int64_t CallGcd(std::int64_t a, std::int64_t b);
// Floating point in, a pair of integers back.
Ratio CallDoubleToRatio(double value, int max);
// A variadic call with integer, text and floating-point arguments.
std::size_t CallFormat(char *text, std::size_t size, int number, const char *word, double value);
// Seven arguments: the last goes on the stack.
int CallFillPlanes(std::uint8_t *planes[4], int lines[4], const std::uint8_t *source, int width, int height);
// Floating point back.
double CallRotation(std::int32_t angleDegrees);
