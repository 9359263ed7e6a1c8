/*
 * Settles the output name typed for a clip and lays one clip record's format over another's.
 * Records are lists of text lines addressed by number, and the helpers at the top turn those lines
 * into numbers and back. ApplyCopiedFormat first checks the sizes and rates its rescaling depends
 * on, then works on a copy of the record, calling CopyImage once for each of the two images. The
 * caller's record is replaced only at the end.
 */
#include "options/ClipFormatCopy.h"

#include "formats/Formats.h"
#include "platform/SafeNames.h"

#include <QFileInfo>

#include <cmath>

namespace {
QString Text(const QStringList &r, int line)
{
    return r.value(line).trimmed();
}

qint64 Int(const QStringList &r, int line, qint64 fallback = 1)
{
    // An unreadable line gives 1 unless the caller asks for something else; a readable 0 stays 0.
    bool ok = false;
    const qint64 v = Text(r, line).toLongLong(&ok);
    return ok ? v : fallback;
}

double Rate(const QStringList &r)
{
    // An unreadable rate becomes 0, which ApplyCopiedFormat refuses before it divides.
    return ParseNumber(Text(r, 3)).value_or(0);
}

QString Number(qint64 v)
{
    return QString::number(v);
}

qint64 Round(double v)
{
    return RoundHalfEven(v);
}

// The extension of a name with its dot ("" when none).
QString Extension(const QString &name)
{
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString WithoutExtension(const QString &name)
{
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// One image of the model onto the record: kind, size with its aspect, left
// by the alignment, opacity.
struct ImageLines {
    // These are line numbers in the record, not values. The second image's lines stand 14 after
    // the first's.
    int kind, alignment, left, width, height, alpha;
};

void CopyImage(const QStringList &c, QStringList &r, const ImageLines &l, bool sameSize)
{
    // A model without this image leaves the record's own image as it is.
    if (Text(c, l.kind) == QLatin1String("-1"))
        return;
    double aspect;
    // An image already in the record keeps its own proportions; otherwise the model's kind and
    // proportions are taken. The aspect must be read before the width line is overwritten below.
    if (Text(r, l.kind) != QLatin1String("-1")) {
        aspect = double(Int(r, l.width)) / double(Int(r, l.height));
    } else {
        r[l.kind] = c.value(l.kind);
        aspect = double(Int(c, l.width)) / double(Int(c, l.height));
    }
    if (sameSize) {
        r[l.left] = c.value(l.left);
        r[l.width] = c.value(l.width);
    } else {
        // The image keeps its share of the video's width: 320 of 1280 is 25 percent, which makes
        // 480 in a video 1920 wide.
        r[l.width] = Number(Round(Int(r, 6) * (Int(c, l.width) * 100.0 / Int(c, 6)) / 100.0));
    }
    const qint64 W = Int(r, 6), w = Int(r, l.width);
    // With W 1920 and w 480, the left edge becomes 5, 720 or 1435. Any other alignment keeps the
    // left line as it stands by now.
    switch (Int(r, l.alignment)) {
    case 1: r[l.left] = QStringLiteral("5"); break;
    case 2: r[l.left] = Number(W / 2 - w / 2); break;
    case 3: r[l.left] = Number(W - w - 5); break;
    default: break;
    }
    // The height follows from the width already rounded, so it must come after it: width 480 with
    // aspect 2 gives 240.
    r[l.height] = Number(Round(w / aspect));
    r[l.alpha] = c.value(l.alpha);
}

bool Usable(const QStringList &r, int line)
{
    // The fallback 0 makes an unreadable size fail just as a zero one does.
    return Int(r, line, 0) > 0;
}
} // namespace

std::optional<QString> NormalizedClipName(const QString &typed)
{
    QString name = typed.trimmed();
    // Whatever follows the last dot counts as the extension, so "v1.2" becomes "v1.wmv".
    const QString ext = Extension(name);
    // A name left blank (or only an extension) names no clip: the clip
    // keeps the name it had.
    if (name.isEmpty() || name == ext)
        return std::nullopt;
    if (ext.compare(QLatin1String(".avi"), Qt::CaseInsensitive) != 0)
        name = WithoutExtension(name) + QStringLiteral(".wmv");
    if (!IsValidPathName(name))
        return std::nullopt;
    return name;
}

bool IsRefusedLabelCharacter(QChar c)
{
    static const QString refused = QStringLiteral("#$%&/\"!*^:;\u00A1?\u00BF");
    return refused.contains(c);
}

bool ApplyCopiedFormat(const QStringList &c, QStringList &record, QString *why)
{
    // Everything the rescaling divides by is checked before anything changes.
    QString reason;
    if (Rate(c) <= 0 || Rate(record) <= 0)
        reason = QStringLiteral("a clip without a frame rate");
    else if (!Usable(c, 6) || !Usable(c, 7) || !Usable(record, 6) || !Usable(record, 7))
        reason = QStringLiteral("a clip without a video size");
    for (const int kind : {32, 46}) {
        // This is the same choice CopyImage makes for the aspect, so the lines tested are the ones
        // it will divide. The model's width is tested as well because the new width is scaled from
        // it.
        const QStringList &aspectFrom = Text(record, kind) != QLatin1String("-1") ? record : c;
        if (reason.isEmpty() && Text(c, kind) != QLatin1String("-1")
            && (!Usable(aspectFrom, kind + 4) || !Usable(aspectFrom, kind + 5) || !Usable(c, kind + 4)))
            reason = QStringLiteral("an image without a size");
    }
    if (!reason.isEmpty()) {
        if (why)
            *why = reason;
        return false;
    }

    QStringList r = record;
    // The lines below are written by index, so a short record is first filled up with empty lines.
    if (r.size() < 96)
        r.resize(96);
    const double fC = Rate(c), fR = Rate(r);
    const qint64 startC = Int(c, 4) - Int(c, 76), startR = Int(r, 4) - Int(r, 76);
    const bool sameSize = Text(r, 6) == Text(c, 6) && Text(r, 7) == Text(c, 7);

    // 1. Output format; 2. audio and text style.
    r[2] = WithoutExtension(r.value(2)) + Extension(c.value(2));
    for (int line : {8, 9, 22, 23, 24})
        r[line] = c.value(line);
    // 3. Text size; 4. its background.
    r[25] = sameSize ? c.value(25) : Number(Round(Int(r, 7) * (Int(c, 25) * 100.0 / Int(c, 7)) / 100.0));
    r[26] = c.value(26);
    r[27] = c.value(27);
    // 5-8. The images.
    r[33] = c.value(33);
    r[35] = c.value(35);
    CopyImage(c, r, {32, 33, 34, 36, 37, 40}, sameSize);
    r[47] = c.value(47);
    r[49] = c.value(49);
    CopyImage(c, r, {46, 47, 48, 50, 51, 54}, sameSize);
    // 9. Cover.
    r[60] = c.value(60);
    if (r.value(61).isEmpty())
        r[61] = c.value(20);
    for (int line = 63; line <= 68; ++line)
        r[line] = c.value(line);
    for (int line = 70; line <= 75; ++line)
        r[line] = c.value(line);
    // Rescaling keeps the duration: 100 frames at 50 per second become 50 at 25.
    r[76] = Text(c, 3) == Text(r, 3) ? c.value(76) : Number(Round(Int(c, 76) * fR / fC));
    r[77] = c.value(77);
    r[78] = c.value(78);
    // 10. Frozen initial frame.
    const bool frozen = Int(c, 83, 0) >= 1;
    r[81] = frozen ? QStringLiteral("1") : QStringLiteral("0");
    r[83] = frozen ? c.value(83) : QStringLiteral("0");
    // 11. Time windows, moved to R's start and rescaled to its frame rate.
    const qint64 outC = Int(c, 5, 0), outR = Int(r, 5, 0);
    for (const auto [fromLine, toLine] : {std::pair{28, 29}, std::pair{38, 39}, std::pair{52, 53}}) {
        const qint64 cFrom = Int(c, fromLine, 0), cTo = Int(c, toLine, 0);
        qint64 from;
        if (Text(c, fromLine) == QLatin1String("0"))
            from = 0;
        else if (cFrom == startC)
            from = startR;
        else
            from = startR + Round((cFrom - startC) * fR / fC);
        // At 50 to 25 frames per second with starts 100 and 200, a window from 150 to 250 becomes
        // 225 to 275. The end is worked out before `from` is raised to the start, so raising it
        // shortens the window instead of shifting it.
        qint64 to = from + Round((cTo - cFrom) * fR / fC);
        if (from < startR)
            from = startR;
        if (outR < to)
            to = outR;
        if (cFrom == startC)
            from = startR;
        // A window that ran to the model's last frame runs to this clip's last frame, whatever the
        // rescaled length gave.
        if (cTo == outC)
            to = outR;
        r[fromLine] = Number(from);
        r[toLine] = Number(to);
    }
    record = r;
    return true;
}
