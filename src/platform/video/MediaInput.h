#pragma once
// Opening a file's container and one stream's decoder: the same steps for
// the picture reader and the sound reader.
#include <QString>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOInterruptCB;

QString AvErrorText(int code);
// Opens and probes the container; false with *error set (and *format null).
// `interrupt`, when given, is asked during every read of the file from then
// on (until the caller clears format->interrupt_callback): a long open can be
// given up even while a read waits on a slow disk.
bool OpenContainer(const QString &path, AVFormatContext **format, QString *error,
                   const AVIOInterruptCB *interrupt = nullptr);
// Discards every other stream and opens this one's decoder (threads: 0 = all
// cores, 1 = none).
bool OpenStreamDecoder(AVFormatContext *format, int stream, int threads, AVCodecContext **decoder, QString *error);
