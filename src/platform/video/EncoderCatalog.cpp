#include "EncoderCatalog.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Encoders that only drive a hardware device or a vendor library of one:
// they open only on machines that have it, so an index would name another
// encoder on another machine.
bool DrivesHardware(const AVCodec *codec)
{
    if (codec->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID))
        return true;
    static const char *const suffixes[] = {"_omx", "_vaapi", "_qsv", "_nvenc", "_v4l2m2m", "_amf", "_mf",
                                           "_videotoolbox", "_mediacodec", "_vulkan", "_cuvid", "_rkmpp"};
    const QByteArray name(codec->name);
    for (const char *suffix : suffixes)
        if (name.endsWith(suffix))
            return true;
    return false;
}

// Encoders these containers accept on paper but cannot carry so that the
// program plays the clip back (checked by encoding and decoding a short
// clip in each): ASF keeps no keyframe marks for RPZA and VC-2 pictures, so
// no picture of such a clip can be found to start decoding from.
bool FailsRoundTrip(const QByteArray &name)
{
    static const QSet<QByteArray> names = {"rpza", "vc2"};
    return names.contains(name);
}

std::vector<CompressorEntry> BuildList(AVMediaType type)
{
    const AVOutputFormat *asf = av_guess_format("asf", nullptr, nullptr);
    const AVOutputFormat *avi = av_guess_format("avi", nullptr, nullptr);
    std::vector<CompressorEntry> list;
    void *it = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&it)) {
        if (codec->type != type || !av_codec_is_encoder(codec) || DrivesHardware(codec)
            || (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) || !avcodec_find_decoder(codec->id)
            || FailsRoundTrip(codec->name))
            continue;
        if (avformat_query_codec(asf, codec->id, FF_COMPLIANCE_NORMAL) != 1
            || avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1)
            continue;
        list.push_back({QString::fromUtf8(codec->name),
                        QString::fromUtf8(codec->long_name ? codec->long_name : codec->name)});
    }
    std::sort(list.begin(), list.end(),
              [](const CompressorEntry &a, const CompressorEntry &b) { return a.Name < b.Name; });
    return list;
}

QStringList Texts(const std::vector<CompressorEntry> &list)
{
    QStringList texts;
    for (const CompressorEntry &e : list)
        texts << e.Text();
    return texts;
}

const AVCodec *Choose(const std::vector<CompressorEntry> &list, const QString &fallback, bool use, int index,
                      const char *kind, QString *error)
{
    QString name = fallback;
    if (use && index != -1) {
        if (index < 0 || size_t(index) >= list.size()) {
            if (error)
                *error = QStringLiteral("There is no %1 compressor number %2").arg(QLatin1String(kind)).arg(index);
            return nullptr;
        }
        name = list[size_t(index)].Name;
    }
    const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
    if (!codec && error)
        *error = QStringLiteral("The %1 encoder \"%2\" is not available").arg(QLatin1String(kind), name);
    return codec;
}

} // namespace

const std::vector<CompressorEntry> &VideoCompressorList()
{
    static const std::vector<CompressorEntry> list = BuildList(AVMEDIA_TYPE_VIDEO);
    return list;
}

const std::vector<CompressorEntry> &AudioCompressorList()
{
    static const std::vector<CompressorEntry> list = BuildList(AVMEDIA_TYPE_AUDIO);
    return list;
}

QStringList VideoCompressors()
{
    return Texts(VideoCompressorList());
}

QStringList AudioCompressors()
{
    return Texts(AudioCompressorList());
}

const char *MethodContainer(TRecordingMethod method)
{
    return method == rm_AVI ? "avi" : "asf";
}

QString MethodDefaultVideoEncoder(TRecordingMethod method)
{
    return method == rm_AVI ? QStringLiteral("mpeg4") : QStringLiteral("wmv2");
}

QString MethodDefaultAudioEncoder(TRecordingMethod method)
{
    return method == rm_AVI ? QStringLiteral("pcm_s16le") : QStringLiteral("wmav2");
}

const AVCodec *ChooseVideoEncoder(TRecordingMethod method, bool use, int index, QString *error)
{
    return Choose(VideoCompressorList(), MethodDefaultVideoEncoder(method), use, index, "video", error);
}

const AVCodec *ChooseAudioEncoder(TRecordingMethod method, bool use, int index, QString *error)
{
    return Choose(AudioCompressorList(), MethodDefaultAudioEncoder(method), use, index, "audio", error);
}
