#pragma once
// The encoders clips and recordings are written with, and the lists of
// compressors the options offer.
//
// One list per process, in one fixed order (sorted by libavcodec's short
// name): an index chosen from any engine's list names the same encoder for
// every other engine, as the options page and the clip export rely on.
// A list holds the software encoders of this FFmpeg build whose codec both
// the ASF and the AVI muxer accept, that can be decoded again and that write
// a file those muxers can read back.
#include <QString>
#include <QStringList>

#include <vector>

struct AVCodec;

// Container of a clip or a recording, each with its own default codecs:
// rm_ASF writes ASF (".wmv") with WMV8 pictures and WMA2 sound, rm_AVI
// writes AVI with MPEG-4 part 2 pictures and 16-bit PCM sound.
enum TRecordingMethod { rm_ASF = 0, rm_AVI = 1 };

struct CompressorEntry {
    QString Name;       // libavcodec's short name, "wmv2"
    QString LongName;   // its long name, "Windows Media Video 8"
    // One line of a compressor list: "Windows Media Video 8 (wmv2)".
    QString Text() const { return LongName + QStringLiteral(" (") + Name + QLatin1Char(')'); }
};

const std::vector<CompressorEntry> &VideoCompressorList();
const std::vector<CompressorEntry> &AudioCompressorList();
// The lists as lines of text, in the same order.
QStringList VideoCompressors();
QStringList AudioCompressors();

// The muxer name of a method ("asf", "avi").
const char *MethodContainer(TRecordingMethod method);
QString MethodDefaultVideoEncoder(TRecordingMethod method);
QString MethodDefaultAudioEncoder(TRecordingMethod method);

// The encoder to write with: entry `index` of the list when `use` is set and
// the index is not -1, else the method's default. Null with *error set for an
// index outside the list.
const AVCodec *ChooseVideoEncoder(TRecordingMethod method, bool use, int index, QString *error);
const AVCodec *ChooseAudioEncoder(TRecordingMethod method, bool use, int index, QString *error);
