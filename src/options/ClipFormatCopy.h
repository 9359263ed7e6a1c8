#pragma once
// The export panel's rules on a pending clip's record that need no window:
// the names a clip node may be renamed to, and laying the overlay format of
// a model clip onto another clip, rescaled to its video size, frame rate and
// in frame.
#include <QString>
#include <QStringList>

#include <optional>

// The output name a clip node takes from a typed name: an ".avi" name stays
// (any letter case); any other extension becomes ".wmv"; a name without one
// gets ".wmv". No value for a blank name (or one that is only an extension)
// nor for a name that cannot be a file name (a path separator, a reserved or
// control character): the clip keeps its name.
std::optional<QString> NormalizedClipName(const QString &typed);

// Characters refused while a node's label is edited.
bool IsRefusedLabelCharacter(QChar c);

// Lays model C's overlay format onto R: output format, audio, text style
// and size, images (rescaled with their aspect), cover, frozen-frame length
// and the time windows moved to R's own start and frame rate. The source,
// destination, frame range, texts of R, picture files and drawings stay.
// False, with R unchanged and the reason, when either record has a frame
// rate, a video size or an image size that the rescaling would divide by
// that is zero or unreadable.
bool ApplyCopiedFormat(const QStringList &model, QStringList &record, QString *why = nullptr);
