#pragma once
#include <cstdint>
#include <memory>

struct AVFrame;

// A decoded picture, shared between the reader's cache and whoever shows or
// encodes it; the buffers are freed with the last reference.
using FramePtr = std::shared_ptr<AVFrame>;

FramePtr WrapFrame(AVFrame *frame);   // takes ownership
int64_t FrameBytes(const AVFrame *frame);

struct DecodedFrame {
    int64_t Number = 0;   // frame number, see VideoReader.h
    FramePtr Picture;
    explicit operator bool() const { return Picture != nullptr; }
};
