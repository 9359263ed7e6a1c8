#pragma once
// Opening a file's container and one stream's decoder: the same steps for
// the picture reader and the sound reader.
#include <QString>

struct AVFormatContext;
struct AVCodecContext;

QString AvErrorText(int code);
// Opens and probes the container; false with *error set (and *format null).
bool OpenContainer(const QString &path, AVFormatContext **format, QString *error);
// Discards every other stream and opens this one's decoder (threads: 0 = all
// cores, 1 = none).
bool OpenStreamDecoder(AVFormatContext *format, int stream, int threads, AVCodecContext **decoder, QString *error);
