#pragma once
// Where every picture of a video stream lies, built once by reading the
// packets (no decoding). It turns a frame number into the timestamp the
// decoder will give that picture and names the keyframe to start decoding
// from, so that a seek lands on exactly the picture asked for even with
// B-frames, long GOPs and variable frame rates.
#include <cstdint>
#include <vector>

struct KeyFrameEntry {
    int64_t Number = 0;     // frame number of the keyframe's own picture
    int64_t Pts = 0;        // its presentation timestamp (stream time base)
    int64_t Dts = 0;        // its decode timestamp, what demuxers seek on
    int64_t BytePos = -1;   // its place in the file, -1 when unknown
};

class FrameIndex
{
public:
    void Clear();
    // Packets in file (decode) order, with the container's timestamps
    // (INT64_MIN where it gives none).
    void AddPacket(int64_t pts, int64_t dts, int64_t bytePos, bool keyFrame);
    // Sorts the pictures into presentation order. Program streams (VOB)
    // leave the pts off many reference pictures: those get the presentation
    // times the others leave free, in decode order, which is the order
    // reference pictures are shown in. `reorderFrames` is how many pictures
    // the decoder holds back to reorder them (the stream's video delay).
    void Finish(int reorderFrames = 0);
    // A stream at a constant rate whose container lists every picture's
    // decode time (increasing): presentation times are those moved by the
    // reordering delay. Keys carry Dts and BytePos.
    void BuildConstantRate(const std::vector<int64_t> &decodeTimes, std::vector<KeyFrameEntry> keys,
                           int64_t delay);

    int64_t FrameCount() const { return int64_t(pts_.size()); }
    bool Timed() const { return timed_; }
    // Every picture carried its own pts (none was given one by Finish).
    bool EveryPtsGiven() const { return everyPts_; }
    // Frame numbers run from 1 to FrameCount().
    int64_t PtsOf(int64_t number) const;
    // The frame whose picture carries this timestamp: the first frame whose
    // pts is not below it (0 when past the end).
    int64_t FrameOfPts(int64_t pts) const;
    // The last keyframe whose picture is at or before frame `number`
    // (nullptr when there is none, as in a stream cut before its first one).
    const KeyFrameEntry *KeyFrameAtOrBefore(int64_t number) const;
    const KeyFrameEntry *KeyFrameBefore(const KeyFrameEntry *key) const;
    // The keyframe read with these timestamps (INT64_MIN: not given).
    const KeyFrameEntry *KeyFrameWith(int64_t pts, int64_t dts) const;
    // True when a keyframe picture lies in (from, to].
    bool KeyFrameBetween(int64_t from, int64_t to) const;
    const std::vector<KeyFrameEntry> &KeyFrames() const { return keys_; }

private:
    struct Packet {
        int64_t Pts, Dts, BytePos;
        bool Key;
    };
    void FillMissingPts(int reorderFrames);
    // The shortest step between decode times, one picture's duration.
    int64_t DecodeStep() const;

    std::vector<Packet> packets_;       // until Finish
    std::vector<int64_t> pts_;          // sorted: pts_[n - 1] is frame n
    std::vector<KeyFrameEntry> keys_;   // sorted by Number after Finish
    bool timed_ = true;
    bool everyPts_ = true;
};
