#pragma once
#include <QString>

// The filter of the dialogs that ask for a video file ("Description|patterns",
// as FileDialog takes it): every container the program plays, under the
// description the caller gives in the chosen language.
inline QString VideoFileFilter(const QString &description)
{
    const QString patterns = QStringLiteral(
        "*.mp*;*.vro;*.avi;*.asf;*.wmv;*.vob;*.avs;*.mov;*.divx;*.mp4;*.mts;*.3gp;*.swf;*.m2v;*.mkv;"
        "*.flv;*.wemb;*.ts;*.m4v;*.mp4v;*.ogg;*.amv;*.rm;*.m2t*");
    return description + QStringLiteral(" (") + patterns + QStringLiteral(")|") + patterns;
}
