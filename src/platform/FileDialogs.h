#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The program's common dialogs: open or save a file, open a picture, choose a
// colour. Each one is an object a window owns under the name the window gives
// it (DlgOpen, OpenPictureDialogSuj, ColorDialog_Config, ...); its user sets
// the title, filter, folder and file name before every use, and Execute()
// shows it modally and tells whether the user chose. Tests answer the dialogs
// through SetDialogResponder instead of showing them, as they answer message
// boxes through SetMessageResponder.

enum class DialogKind { OpenFile, SaveFile, OpenPicture, SavePicture, Color, Font };

// What a dialog asked when it was executed.
struct DialogRecord {
    DialogKind kind = DialogKind::OpenFile;
    QString name;        // the dialog object's name
    QString title;
    QString filter;      // "Description|*.a;*.b|Description|*.c"
    int filterIndex = 1; // 1-based, as the filter's pairs are counted
    QString initialDir;
    QString fileName;
    QString defaultExt;
    QColor color;        // colour dialogs: the colour it starts on; font dialogs: the font's colour
    QFont font;          // font dialogs: the font it starts on
};

// The user's answer: `accepted` false is a cancel. A file dialog's answer
// names the chosen file (a save answer gets the default extension when it has
// none); a colour dialog's the chosen colour.
struct DialogAnswer {
    bool accepted = false;
    QString fileName;
    QColor color;
    int filterIndex = 0; // 0 keeps the filter the dialog was given
    QFont font;          // a font dialog's chosen font (its colour in `color`)
};

// Tests: every dialog is handed to the responder and never shown; an empty
// function restores real dialogs.
using DialogResponder = std::function<DialogAnswer(const DialogRecord &)>;
void SetDialogResponder(DialogResponder responder);

// Tells the user, in a box, when the data files cannot hold `path` (see
// StoredPaths.h); true when it is refused. Every file dialog refuses such a
// pick this way and is shown again for another.
bool RefuseUnstorablePath(const QString &path);

// An open, save or picture dialog.
class FileDialog : public QObject
{
    Q_OBJECT
public:
    FileDialog(DialogKind kind, const QString &name, QObject *parent = nullptr);

    DialogKind Kind() const { return m_kind; }

    QString Title;
    QString Filter;       // "Description|*.a;*.b|..."
    int FilterIndex = 1;  // the filter shown first; after Execute, the one chosen
    QString InitialDir;
    QString FileName;     // starting name; after Execute, the full path chosen
    QString DefaultExt;   // without the dot ("avi")

    // Shows the dialog; true when a file was chosen (FileName then holds it).
    // A path the data files cannot hold is refused, and the dialog shown again.
    bool Execute(QWidget *parent = nullptr);

private:
    bool ExecuteOnce(QWidget *parent);
    DialogKind m_kind;
};

// A colour dialog.
class ColorDialog : public QObject
{
    Q_OBJECT
public:
    explicit ColorDialog(const QString &name, QObject *parent = nullptr);

    QColor Color = Qt::black;   // starting colour; after Execute, the one chosen

    // Shows the dialog; true when a colour was chosen (Color then holds it).
    bool Execute(QWidget *parent = nullptr);
};

// A font dialog: face, size, style and, as the system's own font dialog
// offers, one of its sixteen colours.
class FontDialog : public QObject
{
    Q_OBJECT
public:
    explicit FontDialog(const QString &name, QObject *parent = nullptr);

    QFont Font;                 // starting font; after Execute, the one chosen
    QColor Color = Qt::black;   // starting colour; after Execute, the one chosen

    // Shows the dialog; true when the user confirmed (Font and Color then hold the choice).
    bool Execute(QWidget *parent = nullptr);
};

// The common dialogs the whole program shares, made on first use under their
// own names; every user sets what it needs before showing one.
FileDialog *DlgOpen();              // default extension "avi"
FileDialog *OpenPictureDialogSuj(); // JPEG, bitmap, icon and metafile pictures (see PictureOpenFilter)
ColorDialog *ColorDialog1();

// The filter text "Description|*.a;*.b|Description 2|*.c" as Qt's name
// filters ("Description (*.a *.b)", "Description 2 (*.c)"); a description
// that already ends with its patterns in brackets keeps them once.
QStringList QtNameFilters(const QString &filter);

// The filter of the dialogs that save a drawing as a picture: a Windows bitmap,
// a JPEG or a metafile, in that order (the chosen index picks the format), the
// first two under the descriptions the caller gives in the chosen language.
inline QString PictureSaveFilter(const QString &bitmap, const QString &jpeg)
{
    return bitmap + QStringLiteral(" (*.bmp)|*.bmp|") + jpeg
           + QStringLiteral(" (*.jpg)|*.jpg|WMF - Windows Metafile (*.wmf)|*.wmf");
}
// The filter of the picture picker: every picture it opens, then JPEG
// (".jpg" and ".jpeg" each), bitmaps, icons and metafiles, under the
// descriptions the caller gives in the chosen language.
inline QString PictureOpenFilter(const QString &all, const QString &jpeg, const QString &bitmaps,
                                 const QString &icons, const QString &metafiles)
{
    return all + QStringLiteral(" (*.jpg;*.jpeg;*.bmp;*.ico;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.wmf|") + jpeg
           + QStringLiteral(" (*.jpg)|*.jpg|") + jpeg + QStringLiteral(" (*.jpeg)|*.jpeg|") + bitmaps
           + QStringLiteral(" (*.bmp)|*.bmp|") + icons + QStringLiteral(" (*.ico)|*.ico|") + metafiles
           + QStringLiteral(" (*.wmf)|*.wmf");
}
// `path` with "." + extension appended when its file name has no extension
// (an empty extension leaves it as it is).
QString WithDefaultExtension(const QString &path, const QString &extension);
