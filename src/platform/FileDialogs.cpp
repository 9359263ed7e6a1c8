/*
 * Runs the file, colour and font dialogs as objects whose public fields carry the settings in and
 * the choice out. Each Execute hands a DialogRecord to the installed responder, and builds a real
 * Qt dialog only when there is none; after a cancel the fields hold what the caller set. File
 * dialogs add a loop that refuses paths the data files cannot hold. The shared dialogs are made on
 * first use and keep their fields from one use to the next.
 */
#include "platform/FileDialogs.h"

#include "platform/MessageBoxes.h"
#include "platform/StoredPaths.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace {
DialogResponder &responder()
{
    static DialogResponder r;
    return r;
}

QWidget *ownerOf(QWidget *parent)
{
    // With no parent and no active window this is null, and the dialog opens without an owner.
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

bool RefuseUnstorablePath(const QString &path)
{
    // An empty message is the sign that the path can be stored.
    const QString message = UnstorablePathMessage(path);
    if (message.isEmpty())
        return false;
    ShowMessage(MsgIcon::Warning, message, UnstorablePathTitle());
    return true;
}

void SetDialogResponder(DialogResponder r)
{
    responder() = std::move(r);
}

QStringList QtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Takes the parts in pairs; a last description without patterns is dropped, and an empty
    // filter gives an empty list. "Mapas (*.bmp)|*.bmp;*.dib" loses its brackets, then becomes
    // "Mapas (*.bmp *.dib)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // "Archivo de Variables (*.var)": the bracketed patterns are ours to write.
        static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)$"));
        description.remove(trailing);
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        result.append(description + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

QString WithDefaultExtension(const QString &path, const QString &extension)
{
    // Whatever follows the last dot of the file name counts as its extension: with "avi", "clip"
    // becomes "clip.avi" but "clip.v2" stays as it is.
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

FileDialog::FileDialog(DialogKind kind, const QString &name, QObject *parent)
    : QObject(parent), m_kind(kind)
{
    setObjectName(name);
}

bool FileDialog::Execute(QWidget *parent)
{
    // A refused pick has already overwritten these fields when the user cancels the next round, so
    // the starting values are kept here.
    const QString startDir = InitialDir, startName = FileName;
    const int startFilter = FilterIndex;
    // Ends on a storable pick or a cancel. A responder is asked again after each refusal, so it
    // has to change its answer or cancel.
    while (ExecuteOnce(parent)) {
        if (!RefuseUnstorablePath(FileName))
            return true;
        // Another pick, from where the refused one was made.
        InitialDir = QFileInfo(FileName).absolutePath();
        // A save dialog offers the refused name again for editing: "/a/b.avi" comes back as folder
        // "/a" and name "b.avi". An open dialog starts with no name.
        FileName = m_kind == DialogKind::SaveFile || m_kind == DialogKind::SavePicture ? QFileInfo(FileName).fileName()
                                                                                       : QString();
    }
    // Left without a pick: the dialog as its user set it.
    InitialDir = startDir;
    FileName = startName;
    FilterIndex = startFilter;
    return false;
}

bool FileDialog::ExecuteOnce(QWidget *parent)
{
    const bool saving = m_kind == DialogKind::SaveFile || m_kind == DialogKind::SavePicture;
    if (responder()) {
        DialogRecord record;
        record.kind = m_kind;
        record.name = objectName();
        record.title = Title;
        record.filter = Filter;
        record.filterIndex = FilterIndex;
        record.initialDir = InitialDir;
        record.fileName = FileName;
        record.defaultExt = DefaultExt;
        const DialogAnswer answer = responder()(record);
        if (!answer.accepted)
            return false;
        FileName = saving ? WithDefaultExtension(answer.fileName, DefaultExt) : answer.fileName;
        if (answer.filterIndex > 0)
            FilterIndex = answer.filterIndex;
        return true;
    }

    QFileDialog dialog(ownerOf(parent), Title);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0; an index out of range goes to the nearest
        // filter. With three filters, 0 selects the first and 7 the third.
        dialog.selectNameFilter(filters.value(qBound(1, FilterIndex, int(filters.size())) - 1));
    }
    if (!DefaultExt.isEmpty())
        dialog.setDefaultSuffix(DefaultExt);
    // A folder that no longer exists is passed over, and Qt picks the starting place.
    if (!InitialDir.isEmpty() && QFileInfo(InitialDir).isDir())
        dialog.setDirectory(InitialDir);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = QDir::fromNativeSeparators(dialog.selectedFiles().constFirst());
    // A name the dialog has already completed has a suffix by now and passes through unchanged.
    if (saving)
        FileName = WithDefaultExtension(FileName, DefaultExt);
    // Matched by text: of two identical filters the first is reported, and with no match, as when
    // Filter is empty, FilterIndex stays as it was.
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        FilterIndex = chosen + 1;
    return true;
}

ColorDialog::ColorDialog(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

bool ColorDialog::Execute(QWidget *parent)
{
    if (responder()) {
        DialogRecord record;
        record.kind = DialogKind::Color;
        record.name = objectName();
        record.color = Color;
        const DialogAnswer answer = responder()(record);
        // An accepted answer without a valid colour counts as a cancel, so Color never takes an
        // invalid value here.
        if (!answer.accepted || !answer.color.isValid())
            return false;
        Color = answer.color;
        return true;
    }
    QColorDialog dialog(Color, ownerOf(parent));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    Color = dialog.selectedColor();
    return true;
}

FontDialog::FontDialog(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

bool FontDialog::Execute(QWidget *parent)
{
    if (responder()) {
        DialogRecord record;
        record.kind = DialogKind::Font;
        record.name = objectName();
        record.font = Font;
        record.color = Color;
        const DialogAnswer answer = responder()(record);
        if (!answer.accepted)
            return false;
        Font = answer.font;
        // Unlike in the colour dialog, an invalid colour does not undo the answer: the font is
        // taken and the old colour stays.
        if (answer.color.isValid())
            Color = answer.color;
        return true;
    }
    // Qt's font chooser without its buttons, a colour list under it.
    QDialog dialog(ownerOf(parent));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *chooser = new QFontDialog(Font, &dialog);
    // The outer dialog's own OK and Cancel decide, so the chooser must not show a second pair.
    chooser->setOptions(QFontDialog::NoButtons);
    // QFontDialog is a window of its own by default; as a plain widget it takes its place in the
    // layout.
    chooser->setWindowFlags(Qt::Widget);
    dialog.setWindowTitle(chooser->windowTitle());
    layout->addWidget(chooser);
    auto *colours = new QComboBox(&dialog);
    static const QRgb sixteen[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                                   0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    int current = -1;
    for (QRgb rgb : sixteen) {
        QPixmap swatch(32, 14);
        swatch.fill(QColor(rgb));
        // The entry has no text: the swatch shows the colour, and the item data carries it to the
        // assignment after the dialog closes.
        colours->addItem(QIcon(swatch), QString(), QColor(rgb));
        // QColor compares alpha as well, so a translucent black does not match the opaque one and
        // gets an entry of its own below.
        if (QColor(rgb) == Color)
            current = colours->count() - 1;
    }
    if (current < 0) {
        // A colour outside the sixteen stays on offer.
        QPixmap swatch(32, 14);
        swatch.fill(Color);
        colours->addItem(QIcon(swatch), QString(), Color);
        current = colours->count() - 1;
    }
    colours->setIconSize(QSize(32, 14));
    colours->setCurrentIndex(current);
    layout->addWidget(colours);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Font = chooser->currentFont();
    Color = colours->currentData().value<QColor>();
    return true;
}

namespace {
// The shared dialogs live as long as the application that made them; a later
// application (tests make several in turn) gets fresh ones.
template <typename Dialog, typename Make>
Dialog *SharedDialog(QPointer<Dialog> &slot, Make make)
{
    // The QPointer turns null when the application deletes the dialog as its child, which is what
    // makes the next call build a new one; a plain static pointer would be left dangling.
    if (!slot) {
        slot = make();
        if (QCoreApplication::instance())
            slot->setParent(QCoreApplication::instance());
    }
    return slot;
}
} // namespace

FileDialog *DlgOpen()
{
    static QPointer<FileDialog> dialog;
    return SharedDialog(dialog, [] {
        auto *d = new FileDialog(DialogKind::OpenFile, QStringLiteral("DlgOpen"));
        // As this dialog opens files, the extension only goes to Qt as the default suffix; a
        // responder's file name is taken exactly as answered.
        d->DefaultExt = QStringLiteral("avi");
        return d;
    });
}

FileDialog *OpenPictureDialogSuj()
{
    static QPointer<FileDialog> dialog;
    return SharedDialog(dialog, [] {
        auto *d = new FileDialog(DialogKind::OpenPicture, QStringLiteral("OpenPictureDialogSuj"));
        // The program names the file types in its language when it loads one.
        d->Title = QStringLiteral("Cargar imagen...");
        // These five descriptions make six filters, since the JPEG one serves both *.jpg and
        // *.jpeg; icons are therefore FilterIndex 5.
        d->Filter = PictureOpenFilter(QStringLiteral("Archivos de imagen"), QStringLiteral("Imagen JPEG"),
                                      QStringLiteral("Mapas de bits"), QStringLiteral("Iconos"),
                                      QStringLiteral("Metarchivos"));
        return d;
    });
}

ColorDialog *ColorDialog1()
{
    static QPointer<ColorDialog> dialog;
    return SharedDialog(dialog, [] { return new ColorDialog(QStringLiteral("ColorDialog1")); });
}
