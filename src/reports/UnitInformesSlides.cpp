// The reports window's slides: loading a slide file onto the slide canvas
// or building and storing a new one from its template, saving it, fitting it
// to the design panel, and the autocomplete objects filled from the report's
// general data.
#include "reports/UnitInformes.h"
#include "widgets/SaveFailures.h"
#include "app/LanguageTable.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "formats/ColorNames.h"
#include "formats/Formats.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/SlideFiles.h"
#include "reports/SlideFormatOps.h"
#include "shell/MainWindowParts.h"
#include "teams/Unit_DATOS.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <optional>

namespace {

namespace Tag = SlideObjectTag;

// Colours as the slide files store them (blue in the high byte).
constexpr TColor kSilver = 0xC0C0C0, kGrey = 0x808080, kGreen = 0x008000, kBlue = 0xFF0000;

// The size is given in points and goes through FontHeightOfSize, so Height holds the canvas's own
// font unit; TextWidth later turns that same Height into a pixel size. Without bold the style set
// keeps its default.
TGraphFont ArialFont(int points, TColor colour, bool bold = true)
{
    TGraphFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = FontHeightOfSize(points);
    f.Color = colour;
    if (bold)
        f.Style = TFontStyles{TFontStyle::fsBold};
    return f;
}

// AddBox gives this set to each box it makes. The page and the video placeholder get narrower sets
// instead, which is what keeps them in place on the canvas.
const TGraphNodeOptions kMovable{TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoResizable,
                                 TGraphNodeOption::gnoShowBackground};

// A rectangle of the slide with its look. The class is named: the canvas's
// own default is the last shape the shape tool chose.
TGraphNode *AddBox(TDiagramGraph &g, int left, int top, int right, int bottom, int tag, TGraphBrush brush,
                   TGraphPen pen, const QString &text = QString(), std::optional<TGraphFont> font = {})
{
    // The node's look is set between BeginUpdate and EndUpdate, so it changes as one step. Without
    // a font the node keeps the one it was created with. The node is returned so that callers can
    // adjust it and read its bounds to place the next box.
    TGraphNode *n = g.InsertNode({left, top, right, bottom}, &TRectangularNode::StaticClass());
    n->BeginUpdate();
    n->SetTag(tag);
    n->SetBrush(brush);
    n->SetPen(pen);
    n->SetNodeOptions(kMovable);
    n->SetAlignment(TAlignment::taCenter);
    if (font)
        n->SetFont(*font);
    n->SetText(text);
    n->EndUpdate();
    return n;
}

// A clear pen still carries its colour and width, so a caller can make the outline visible later
// by changing the style alone, as the cover does with the competition icon.
TGraphPen Pen(TColor colour, int width = 1, bool clear = false)
{
    TGraphPen p;
    p.Color = colour;
    p.Width = width;
    p.Style = clear ? TPenStyle::psClear : TPenStyle::psSolid;
    return p;
}

TGraphBrush Brush(TColor colour, bool clear = false)
{
    return {colour, clear ? TBrushStyle::bsClear : TBrushStyle::bsSolid};
}

// A null label gives a null pixmap, so callers need a single test for both "no label" and "no
// picture".
QPixmap PictureOf(const QLabel *label)
{
    return label ? label->pixmap() : QPixmap();
}

// A 32-bit bitmap with its alpha mask (version-4 header): Qt's own writer
// keeps only 24 bits, which turns a crest's transparent surround black.
QByteArray BitmapWithAlpha(const QImage &source)
{
    // ARGB32 makes each pixel one 32-bit value with alpha in the top byte, which is the layout the
    // four masks below describe. Another format here would need other masks.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The pixels begin after the 14-byte file header and the 108-byte information header, at byte
    // 122.
    const quint32 headerSize = 108, offset = 14 + headerSize;
    // Four bytes a pixel keep each row a multiple of four, so rows need no padding. A 10 by 10
    // image has 400 bytes of pixels and makes a file of 522.
    const quint32 pixels = quint32(image.width()) * quint32(image.height()) * 4;
    QByteArray bytes;
    bytes.reserve(int(offset + pixels));
    // The format wants the low byte first whatever the machine's own order: 122 is written as 7A
    // 00 00 00.
    auto u16 = [&](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); };
    bytes.append("BM");
    u32(offset + pixels);
    u32(0);
    u32(offset);
    u32(headerSize);
    u32(quint32(image.width()));
    u32(quint32(image.height())); // bottom-up rows
    u16(1);
    u16(32);
    u32(3); // bit fields
    u32(pixels);
    u32(3780);
    u32(3780);
    u32(0);
    u32(0);
    // The header expects the masks in the order red, green, blue, alpha. The last one is what
    // tells a reader that the top byte is transparency.
    for (quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        u32(mask);
    u32(0x73524742); // sRGB
    // Fills the colour endpoints (36 bytes) and the three gamma values (12 bytes), which readers
    // ignore for an sRGB bitmap. They must still be there to bring the header to its declared 108
    // bytes.
    bytes.append(QByteArray(36 + 12, '\0'));
    // The height was written as a positive number, which means the last row comes first; writing
    // from the top would turn the picture upside down.
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            u32(line[x]);
    }
    return bytes;
}

} // namespace

// Turns a pixmap into the form the slide files store: nothing for a null pixmap, a bitmap with its
// mask when there is an alpha channel, otherwise a JPEG, or a plain bitmap if the JPEG cannot be
// written.
TGraphPicture GraphPictureOf(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return {};
    const QImage image = pixmap.toImage();
    // This asks about the image's format, not its pixels: a picture with an alpha channel takes
    // the bitmap path even if no pixel is transparent. JPEG has no transparency, so such pictures
    // must not reach the code below.
    if (image.hasAlphaChannel())
        return TGraphPicture(TGraphPicture::Kind::Bitmap, BitmapWithAlpha(image));
    // An opaque picture (a slide background) goes in as a JPEG: a bitmap of a
    // full-screen background made every slide file a couple of megabytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "JPG", 90))
        return TGraphPicture(TGraphPicture::Kind::JPEG, bytes);
    // The failed JPEG may have left some bytes behind, so the array is emptied and the buffer
    // rewound before the bitmap is written into it.
    bytes.clear();
    buffer.seek(0);
    image.save(&buffer, "BMP");
    return TGraphPicture(TGraphPicture::Kind::Bitmap, bytes);
}

namespace {

// A crest or icon as a slide object's picture: a white clear box, the picture
// shown, the width following the picture's proportions about the old centre.
// A missing picture (a side below 1, as the own crest while no team is
// signed in) leaves the object as it was.
void SetObjectPicture(TGraphNode *n, const QPixmap &pixmap)
{
    if (pixmap.width() < 1 || pixmap.height() < 1)
        return;
    n->BeginUpdate();
    n->SetBrush(Brush(clWhite, true));
    n->SetBackground(GraphPictureOf(pixmap));
    // The option is added to the ones the object has, so a box the user can move or resize stays
    // so.
    TGraphNodeOptions options = n->NodeOptions();
    options.Include(TGraphNodeOption::gnoShowBackground);
    n->SetNodeOptions(options);
    const GraphRect r = n->GetBoundsRect();
    // The height is kept and the width is derived from it. A 200 by 100 picture in a box 40 wide
    // and 50 high gives a width of 100; with the box at 10 to 50 the centre is 30, so it becomes
    // -20 to 80. The product is taken in 64 bits so that large pictures do not overflow, and the
    // test above rules out a division by zero.
    const int width = int(qint64(pixmap.width()) * r.Height() / pixmap.height());
    const int left = r.Left + r.Width() / 2 - width / 2;
    n->SetBoundsRect({left, r.Top, left + width, r.Bottom});
    n->EndUpdate();
}

// Measures the text in pixels as the given font would draw it. It relies on Height being negative,
// as Qt needs a pixel size above zero, and on bold being carried over, since bold letters are
// wider.
int TextWidth(const QString &text, const TGraphFont &font)
{
    QFont f(font.Name);
    f.setPixelSize(-font.Height);
    f.setBold(font.Style.Has(TFontStyle::fsBold));
    return QFontMetrics(f).horizontalAdvance(text);
}

} // namespace

// The ScreenSize function, when set, takes precedence over the real screen. Otherwise the window's
// own screen is used, then the primary one, then a fixed size, so callers get a size even with no
// screen at hand.
QSize TForm_Informe1::SlideScreenSize() const
{
    if (ScreenSize)
        return ScreenSize();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

// Both the loading and the saving code test the result for an empty path before they touch the
// disk, and new callers should do the same.
QString TForm_Informe1::SlidePath(const QString &name) const
{
    return SlidePathInReport(CurrentReportFolder, name);
}

// The mode decides what happens to the row's slide. With a file on disk, -1 shows it with its
// objects not selectable, 0 opens it with them selectable, and 3 to 10 open it as stored. Without
// a file, 3 to 10 build a new slide, store it and load it back. A row with no reference is left
// alone.
void TForm_Informe1::LoadOrCreateSlide(int mode, const QString &name)
{
    const int row = HG_Diapos.CurrentRow();
    const QString ref = HG_Diapos.Cell(dcRef, row);
    if (ref.isEmpty())
        return;
    // The new slide's path is made further down by joining folder and file name directly, so the
    // folder must end in a slash.
    if (!CurrentReportFolder.endsWith(u'/'))
        CurrentReportFolder += u'/';
    // Held in an optional so that it can be released by hand before the last repaint, while still
    // being released if something leaves the function early.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 20, this);
    // Stays set while the canvas is hidden and its objects are replaced, and is cleared once the
    // canvas is shown again.
    TimelineBusy = true;
    PanelVideoClipInforme->hide();
    SG_Diapositiva->hide();
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.BeginUpdate();
    try {
        const QString path = SlidePath(name);
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            if (mode == -1) {
                g.Clear();
                g.LoadFromFile(path);
                for (TGraphObject *o : g.Objects()) {
                    TGraphObjectOptions options = o->Options();
                    options.Exclude(TGraphObjectOption::goSelectable);
                    o->SetOptions(options);
                }
            } else if (mode == 0) {
                g.LoadFromFile(path);
                for (TGraphObject *o : g.Objects()) {
                    TGraphObjectOptions options = o->Options();
                    options.Include(TGraphObjectOption::goSelectable);
                    o->SetOptions(options);
                }
                CurrentSlideFile = name;
            } else if (mode >= 3 && mode <= 10) {
                g.LoadFromFile(path);
                g.SetModified(false);
                CurrentSlideFile = name;
            }
            RefreshAutocompleteObjects();
            // Clip markers are made visible but without an outline on the screen. WriteSlide puts
            // the file's own pen back while saving, so this change does not reach the file.
            for (TGraphObject *o : g.Objects())
                if (o->Tag() == Tag::ClipMarker) {
                    o->SetVisible(true);
                    TGraphPen pen = o->Pen();
                    pen.Style = TPenStyle::psClear;
                    o->SetPen(pen);
                }
            // This has to come after the refresh above, which marks the slide as modified; in the
            // other order each slide would count as changed just by being opened.
            SetSlideModified(false);
        } else {
            // With no name set, SaveCurrentSlide does nothing, so a creation that fails or is not
            // wanted cannot write the canvas over the slide that was open before.
            CurrentSlideFile.clear();
            if (mode == -1)
                g.Clear();
            bool ok = false;
            const int number = ref.toInt(&ok);
            // The throw leads to the handler below, which logs it and leaves no current slide; the
            // canvas and the lock are still put back in order after it.
            if (!ok)
                throw std::runtime_error("reference is not a number");
            if (mode >= 3 && mode <= 10 && number >= 0) {
                // The cover has one fixed name in the report, while the other kinds take the next
                // free one, so building them does not replace a slide already stored.
                const QString file = mode == 3 ? kCoverSlide : NextFreeSlideName(CurrentReportFolder);
                HG_Diapos.SetCell(dcFile, row, file);
                const QSize size = NewSlideSize(CurrentReportFolder, SlideScreenSize().width());
                const int W = size.width(), H = size.height();
                g.Clear();
                // The page goes in first and is sent to the back, because the boxes of the
                // template lie over it. Its empty node options leave it without moving or
                // resizing, and in mode 10 it is black and cannot be selected either. The
                // templates find it again by its Background tag, so that tag must be set before
                // they run.
                TGraphNode *page = g.InsertNode({0, 0, W, H}, &TRectangularNode::StaticClass());
                page->BeginUpdate();
                page->SetTag(Tag::Background);
                page->SetBrush(Brush(mode == 10 ? clBlack : clWhite));
                page->SetPen(Pen(kBlue, 1, true));
                page->SetNodeOptions({});
                page->SetOptions(mode == 10 ? TGraphObjectOptions{} : TGraphObjectOptions{TGraphObjectOption::goSelectable});
                page->EndUpdate();
                page->SendToBack();
                page->SetVisible(true);
                // Modes 6 to 9 have no template here and start as a bare white page.
                if (mode == 3)
                    BuildCoverSlide(ReportSubtype, H, W);
                else if (mode == 4 || mode == 5)
                    BuildSectionOrSlideTemplate(mode, H, W);
                else if (mode == 10)
                    BuildClipCoverSlide(mode, H, W);
                // The new slide is saved and then read back, so the canvas holds the objects as
                // the file gives them. The name becomes current after the save, so a save that
                // throws leaves no current slide.
                if (!file.isEmpty()) {
                    g.SaveToFile(CurrentReportFolder + file);
                    CurrentSlideFile = file;
                    g.LoadFromFile(CurrentReportFolder + file);
                }
                FitSlideToPanel();
                SetOutlineModified(true);
            }
        }
    } catch (const std::exception &) {
        CurrentSlideFile.clear();
        WriteLog(QStringLiteral("Exception: CARG3747 "));
    }
    // From here on the steps run after success and after a caught exception alike, so the update
    // begun above is ended and the canvas does not stay hidden.
    g.EndUpdate();
    SG_Diapositiva->show();
    // The lock goes before the update call, so that the repaint is asked for when redrawing is
    // allowed again.
    lock.reset();
    SG_Diapositiva->update();
    Edit_TextObjeto->clear();
    TimelineBusy = false;
    // The load path has just cleared the modified mark and SaveCurrentSlide skips an unmarked
    // slide, so the cover is marked again first. Saving it here stores the general data the
    // refresh put into it.
    if (CurrentSlideFile == kCoverSlide) {
        SetSlideModified(true);
        SaveCurrentSlide(3, kCoverSlide);
    }
}

// Writes the open slide if it is marked as modified and the mode is 3. The name given just has to
// be non-empty: the file written is CurrentSlideFile.
void TForm_Informe1::SaveCurrentSlide(int mode, const QString &name)
{
    // Nor while the show ends: its way back to the design reloads slides
    // the show only looked at.
    if (name.isEmpty() || ShowRunning || ShowEnding)
        return;
    if (!SlideModified() || CurrentSlideFile.isEmpty() || mode != 3)
        return;
    try {
        TDiagramGraph &g = SG_Diapositiva->Graph();
        // Objects with a negative tag that cannot be selected are hidden before writing, so they
        // are stored as hidden.
        for (TGraphObject *o : g.Objects())
            if (o->Tag() < 0 && !o->Options().Has(TGraphObjectOption::goSelectable))
                o->SetVisible(false);
        const QString path = SlidePath(CurrentSlideFile);
        if (path.isEmpty())
            throw std::runtime_error("not a slide of the report: " + CurrentSlideFile.toStdString());
        // WriteSlide throws when the file cannot be written, which skips the lines below and
        // leaves the slide marked as modified.
        WriteSlide(g, path);
        FileSavedAgain(path);
        SG_Diapositiva->update();
        SetSlideModified(false);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: GUAR3394 ") + QString::fromLocal8Bit(e.what()));
        // The slide stays marked; it is tried again at every save, said once.
        const QString path = SlidePath(CurrentSlideFile);
        // With no usable path the message falls back to the slide's name, so the user still learns
        // which slide is meant.
        TellFileNotSavedOnce({path.isEmpty() ? CurrentSlideFile : path, WriteFaultOf(e)});
    }
}

// A clip marker's outline on the screen is the window's own (none, or the
// chosen clip's red, set as the slide loads and as clips are chosen): the
// file keeps the pen the marker has there, so that a slide saved unchanged
// is written as it was read. A marker the file does not hold yet is
// written as it stands.
void TForm_Informe1::WriteSlide(TDiagramGraph &g, const QString &path)
{
    // The pens are kept by object ID, so this relies on an object having the same ID on the canvas
    // and in the file.
    QHash<quint32, TGraphPen> stored;
    if (QFileInfo::exists(path)) {
        try {
            TDiagramGraph file;
            file.LoadFromFile(path);
            for (const TGraphObject *o : file.Objects())
                if (o->Tag() == Tag::ClipMarker)
                    stored.insert(o->ID(), o->Pen());
        } catch (const std::exception &) {
            // Unreadable: nothing of it to keep.
        }
    }
    struct Shown {
        TGraphObject *object;
        TGraphPen pen;
    };
    QList<Shown> shown;
    // The old value is kept and put back rather than set to false, so a caller that was already
    // busy stays busy after the save.
    const bool busy = std::exchange(TimelineBusy, true);
    // Markers whose pen already matches the file are left out, so they are neither changed nor put
    // back.
    for (TGraphObject *o : g.Objects())
        if (o->Tag() == Tag::ClipMarker && stored.contains(o->ID()) && o->Pen() != stored.value(o->ID())) {
            shown.append({o, o->Pen()});
            o->SetPen(stored.value(o->ID()));
        }
    // The destructor does the undoing, so the outlines on the screen, the graph's mark and the
    // busy flag come back even when SaveToFile throws. The pens go first: setting them may mark
    // the graph as modified, and SetModified then has the last word.
    struct Restore {
        TDiagramGraph &g;
        QList<Shown> &shown;
        bool &busyFlag;
        bool busy;
        bool modified;
        ~Restore()
        {
            for (const Shown &s : shown)
                s.object->SetPen(s.pen);
            g.SetModified(modified);
            busyFlag = busy;
        }
    } restore{g, shown, TimelineBusy, busy, g.Modified()};
    g.SaveToFile(path);
    // Reached after a successful save alone. If the save throws, the graph keeps the mark it had
    // when the guard was made.
    restore.modified = false;
}

// Works out the zoom and the place of the slide for the panel, or for the whole screen during a
// show. It does nothing while the general data panel is visible or the canvas has no parent.
void TForm_Informe1::FitSlideToPanel()
{
    if (!SG_Diapositiva || !SG_Diapositiva->parentWidget() || Panel_DatosGenerales->isVisible())
        return;
    try {
        const QSize screen = SlideScreenSize();
        SlideFitInput in;
        in.screen = screen;
        in.show = ShowRunning;
        const bool full = ShowRunning || Btn_MaxVentana->property("Tag").toInt() != 0;
        const int margin = 20; // twice the clip buttons' left offset as laid out
        // What is left for the slide once the bars are taken off. For a panel of 1000 by 800 with
        // the button bar ending at 40 and a header 30 high, that is 980 by 710. In full view the
        // screen counts as a whole.
        in.available = full ? screen
                            : QSize(Panel_DisenioDiapo->width() - 20,
                                    Panel_DisenioDiapo->height() - (PanelBotonesDiapo->y() + PanelBotonesDiapo->height())
                                        - Panel2_DisenioDiapo->height() - margin);
        in.page = SlidePageExtent(SG_Diapositiva->Graph());
        in.panelWidth = Panel_DisenioDiapo->width();
        in.panelHeight = Panel_DisenioDiapo->height();
        in.toolBarBottom = PanelBotonesDiapo->y() + PanelBotonesDiapo->height();
        in.headerHeight = Panel2_DisenioDiapo->height();
        // Room for the format panel is given when it is visible and taller than the button bar;
        // otherwise the field keeps its default.
        if (Panel_FormatoDlg->isVisible() && Panel_FormatoDlg->height() > PanelBotonesDiapo->height())
            in.formatRoom = Panel_FormatoDlg->x() - Panel_DisenioDiapo->x();
        const SlideFit fit = ComputeSlideFit(in);
        SG_Diapositiva->Graph().SetZoom(fit.zoom);
        Diapo_Disenyo->setGeometry(fit.area);
        // The area found places the container. The canvas and the clip player take the container's
        // own rectangle, which starts at 0, 0, so both cover it exactly.
        SG_Diapositiva->setGeometry(Diapo_Disenyo->rect());
        // The clip player shows over the slide.
        Panel_VG_Playlist->setGeometry(Diapo_Disenyo->rect());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: CALC4454 ") + QString::fromLocal8Bit(e.what()));
    }
}

// Gives the first node tagged as background, or null when the slide has none; callers have to test
// for it.
TGraphNode *TForm_Informe1::SlideBackground()
{
    for (TGraphObject *o : SG_Diapositiva->Graph().Objects())
        if (o->Tag() == Tag::Background)
            if (auto *n = dynamic_cast<TGraphNode *>(o))
                return n;
    return nullptr;
}

// Turns the existing page into a picture page, so the page must already be on the canvas; without
// one nothing happens. The new options replace the old set and leave out moving and resizing. With
// no picture the page is plain white.
void TForm_Informe1::MakePictureBackground()
{
    TGraphNode *page = SlideBackground();
    if (!page)
        return;
    page->BeginUpdate();
    page->SetBrush(Brush(clWhite));
    page->SetPen(Pen(kBlue, 1, true));
    page->SetNodeOptions(TGraphNodeOptions{TGraphNodeOption::gnoShowBackground});
    page->SetBackground(GraphPictureOf(Form_Datos ? Form_Datos->SlideBackgroundPicture() : QPixmap()));
    page->EndUpdate();
    page->SendToBack();
}

// Positions are percentages of the page in whole numbers. On a page of 1000 by 600, kind 4 puts
// the section title at 200, 240 to 800, 330 over the picture background. The other kind puts the
// slide title at 250, 30 to 750, 90 and keeps the white page.
void TForm_Informe1::BuildSectionOrSlideTemplate(int kind, int H, int W)
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (kind == 4) {
        MakePictureBackground();
        AddBox(g, W * 20 / 100, H * 40 / 100, W - W * 20 / 100, H - H * 45 / 100, Tag::SectionTitle, Brush(kSilver),
               Pen(kGrey), LangText[8126], ArialFont(36, kGrey));
    } else {
        AddBox(g, W * 25 / 100, H * 5 / 100, W - W * 25 / 100, H * 15 / 100, Tag::SlideTitle, Brush(kSilver), Pen(kGrey),
               LangText[8127], ArialFont(22, kGrey));
    }
}

QPixmap TForm_Informe1::GeneralDataPicture(QLabel *image, bool playerPhoto)
{
    // An empty picture of the general data first takes its default.
    if (PictureOf(image).isNull() && Form_Datos) {
        // The competition image is tested first, so it takes the competition default even if a
        // player photo was asked for. The default is stored in the label itself, so a later
        // refresh that reads the label finds it too.
        const QLabel *fallback = image == Image_Competic ? Form_Datos->ImageCompetic_X_Defecto
                                 : playerPhoto           ? Form_Datos->ImageJugador_X_Defecto
                                                         : Form_Datos->ImageEscudo_X_Defecto;
        if (!PictureOf(fallback).isNull())
            image->setPixmap(PictureOf(fallback));
    }
    return PictureOf(image);
}

// The subtype picks the layout: 1 and 4 show one subject with its name and today's date, 2 and 5
// two teams side by side, 3 a large crest above a result row. Other subtypes get the picture
// background alone. B carries the bottom edge of what was last placed, so each block starts from
// the one before it and the order of the steps matters.
void TForm_Informe1::BuildCoverSlide(int subtype, int H, int W)
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.BeginUpdate();
    MakePictureBackground();
    // On a page 1000 wide, L is 350, M is 175, C is 500 and X is 325, so a box from X to X + L is
    // centred on the page.
    const int L = W * 35 / 100, M = L / 2, C = W / 2, X = C - M;
    int B = 0;
    // A crest or icon centred on `centre`, its pen solid only while the picture is empty.
    auto crest = [&](int tag, QLabel *image, int top, int height, int centre, int penWidth, TColor penColour,
                     const QString &hint, bool playerPhoto = false) {
        const QPixmap picture = GeneralDataPicture(image, playerPhoto);
        const bool empty = picture.width() < 1 || picture.height() < 1;
        // The height is fixed and the width follows the picture: 300 by 400 at a height of 200
        // gives 150, placed from 425 to 575 around 500. With no picture the box is a square, and
        // the division by the picture's height is avoided.
        const int width = empty ? height : int(qint64(picture.width()) * height / picture.height());
        TGraphNode *n = AddBox(g, centre - width / 2, top, centre - width / 2 + width, top + height, tag, Brush(clWhite),
                               Pen(penColour, penWidth, !empty));
        n->SetBackground(GraphPictureOf(picture));
        n->SetHint(hint);
        return n;
    };
    if (subtype == 1 || subtype == 4) {
        const bool player = subtype == 4;
        const QPixmap subject = GeneralDataPicture(Image_EqpoPropioRival, player);
        // If there is no picture even after the default, no crest is made and B stays 0, so the
        // name box moves up to the top of the page.
        if (!subject.isNull()) {
            TGraphNode *n = crest(Tag::RivalTeamCrest, Image_EqpoPropioRival, H * 6 / 100, H * 65 / 100, C, 2,
                                  player ? clBlack : kGrey, Label_EqpoPropioRival->text(), player);
            // The crest helper hides the outline of a filled picture; a player's photo gets its
            // frame back here.
            if (player) {
                TGraphPen pen = n->Pen();
                pen.Style = TPenStyle::psSolid;
                n->SetPen(pen);
            }
            B = n->GetBoundsRect().Bottom;
        }
        const TColor colour = player ? kGreen : clBlack;
        TGraphFont nameFont = ArialFont(H / 20, clWhite);
        const QString name = Label_EqpoPropioRival->text();
        int left = X, width = L;
        const int text = TextWidth(name, nameFont);
        // The name box grows with its text, keeping 15 pixels free on each side. On a page 1000
        // wide, a text of 400 gives a width of 430 starting at 285. A text of 980 would need 1010,
        // over the limit of 996, so the box becomes 990 wide from 5 and the font two points
        // smaller.
        if (text > width - 30) {
            width = text + 30;
            left = C - width / 2;
            if (width > W - 4) {
                width = W - 10;
                left = C - width / 2;
                nameFont.Height = FontHeightOfSize(H / 20 - 2);
            }
        }
        TGraphNode *n = AddBox(g, left, B + H * 2 / 100, left + width, B + H * 2 / 100 + H * 12 / 100, Tag::RivalTeamName,
                               Brush(colour), Pen(colour), name, nameFont);
        B = n->GetBoundsRect().Bottom;
        // The date is an ordinary object, not an autocomplete one, so a refresh leaves it at the
        // day the cover was built.
        AddBox(g, X, B, X + L, B + H * 12 / 100, Tag::Ordinary, Brush(kSilver, true), Pen(kGrey, 2, true),
               FormatDate(QDate::currentDate()), ArialFont(H / 22, colour));
    } else if (subtype == 2 || subtype == 5) {
        // U and V are the centres of the two columns and N the width of the name boxes. On a page
        // 1000 wide they run from 25 to 475 and from 525 to 975, leaving 50 between them.
        const int U = W / 4, V = W * 3 / 4, N = W * 45 / 100;
        const TGraphFont nameFont = ArialFont(H / 30, clWhite);
        AddBox(g, U - N / 2, H * 12 / 100, U - N / 2 + N, H * 10 / 100 + H * 12 / 100, Tag::HomeTeamName, Brush(clBlack),
               Pen(clBlack), Label_EqpoLocal->text(), nameFont);
        TGraphNode *away = AddBox(g, V - N / 2, H * 12 / 100, V - N / 2 + N, H * 10 / 100 + H * 12 / 100,
                                  Tag::AwayTeamName, Brush(clBlack), Pen(clBlack), Label_EqpoVisit->text(), nameFont);
        B = away->GetBoundsRect().Bottom;
        crest(Tag::HomeTeamCrest, Image_EqpoLocal, B + H * 6 / 100, H * 45 / 100, U, 1, kGrey, Label_EqpoLocal->text());
        TGraphNode *awayCrest =
            crest(Tag::AwayTeamCrest, Image_EqpoVisit, B + H * 6 / 100, H * 45 / 100, V, 1, kGrey, Label_EqpoVisit->text());
        awayCrest->SetVisible(true);
        B = awayCrest->GetBoundsRect().Bottom;
        // The icon is placed upwards from B, so its lower edge lines up with that of the away
        // crest.
        TGraphNode *icon = crest(Tag::CompetitionIcon, Image_Competic, B - H * 20 / 100, H * 20 / 100, C, 1, kGrey,
                                 Label_Competic->text());
        TGraphPen iconPen = icon->Pen();
        iconPen.Style = TPenStyle::psSolid;
        icon->SetPen(iconPen);
        if (subtype == 5)
            AddBox(g, W * 40 / 100, H * 30 / 100, W - W * 40 / 100, H * 50 / 100, Tag::MatchScore, Brush(clBlack),
                   Pen(clBlack, 1, true), Panel_Marcador_L->text() + QStringLiteral(" : ") + Panel_Marcador_V->text(),
                   ArialFont(H / 12, clWhite));
        TGraphNode *date = AddBox(g, X, B, X + L, B + H * 12 / 100, Tag::MatchDate, Brush(clWhite, true),
                                  Pen(clWhite, 1, true), Panel_Fecha->text(), ArialFont(H / 20, clBlack));
        B = date->GetBoundsRect().Bottom;
        const int tw = W * 20 / 100;
        // Starts a little above the bottom of the date box, so the two overlap and the time sits
        // close under the date; both have clear brushes, so neither hides the other.
        AddBox(g, C - tw / 2, B - H * 4 / 100, C - tw / 2 + tw, B - H * 4 / 100 + H * 10 / 100, Tag::MatchTime,
               Brush(clWhite, true), Pen(clWhite, 1, true), Panel_Hora->text(), ArialFont(H / 30, kGrey));
    } else if (subtype == 3) {
        // S is the width of a score box and G the gap between it and the team crest beside it.
        const int S = W * 8 / 100, G = W * 10 / 100;
        TGraphNode *own = crest(Tag::OwnTeamCrest, Image_EqpoPropioRival, H * 6 / 100, H * 55 / 100, C, 2, kGrey,
                                Label_EqpoPropioRival->text());
        B = own->GetBoundsRect().Bottom;
        const int R = B + H * 6 / 100;
        TGraphNode *icon = crest(Tag::CompetitionIcon, Image_Competic, R, H * 12 / 100, C, 1, kGrey, Label_Competic->text());
        TGraphPen iconPen = icon->Pen();
        iconPen.Style = TPenStyle::psSolid;
        icon->SetPen(iconPen);
        // The icon's real bounds are read back, because its width depends on its picture and the
        // scores sit against its sides. On a page 1000 wide, an icon 100 wide lies from 450 to
        // 550, with the scores from 370 to 450 and from 550 to 630.
        const GraphRect ir = icon->GetBoundsRect();
        B = ir.Bottom;
        const int IL = ir.Left, IR = ir.Right;
        const TGraphFont scoreFont = ArialFont(H / 20, clWhite);
        AddBox(g, IL - S, R, IL, ir.Bottom, Tag::HomeScore, Brush(kGrey), Pen(kGrey), Panel_Marcador_L->text(), scoreFont);
        AddBox(g, IR, R, IR + S, ir.Bottom, Tag::AwayScore, Brush(kGrey), Pen(kGrey), Panel_Marcador_V->text(), scoreFont);
        AddBox(g, IL - S, B - H / 100, IR + S, B - H / 100 + H * 10 / 100, Tag::MatchDate, Brush(clBlack, true),
               Pen(clBlack, 1, true), Panel_Fecha->text(), ArialFont(H / 30, kGrey));
        const TGraphFont teamFont = ArialFont(H / 30, clBlack);
        auto side = [&](int crestTag, int nameTag, QLabel *image, QLabel *name, bool home) {
            // The crest is first made around 0, as its width is not known until its picture is,
            // and then moved. With the icon at 450 to 550 on a page 1000 wide, a crest 80 wide
            // goes to 270 to 350 for the home team and starts at 650 for the away team.
            TGraphNode *c = crest(crestTag, image, R - H * 2 / 100, H * 18 / 100, 0, 1, kGrey, name->text());
            GraphRect r = c->GetBoundsRect();
            const int width = r.Width();
            r.Left = home ? IL - G - width : IR + G;
            r.Right = r.Left + width;
            c->SetBoundsRect(r);
            // Here the outline goes even when the crest has no picture, unlike the crest helper's
            // own rule.
            TGraphPen pen = c->Pen();
            pen.Style = TPenStyle::psClear;
            c->SetPen(pen);
            const int centre = r.Left + width / 2;
            AddBox(g, centre - M, r.Bottom, centre + M, r.Bottom + H * 12 / 100, nameTag, Brush(clBlack, true),
                   Pen(clBlack, 1, true), name->text(), teamFont);
        };
        side(Tag::HomeTeamCrest, Tag::HomeTeamName, Image_EqpoLocal, Label_EqpoLocal, true);
        side(Tag::AwayTeamCrest, Tag::AwayTeamName, Image_EqpoVisit, Label_EqpoVisit, false);
    }
    g.EndUpdate();
}

// Adds a black placeholder with the video's proportions and a title across the lower part. It
// needs a player that already knows its video's size, since the width is worked out from it;
// otherwise the page stays as it was made.
void TForm_Informe1::BuildClipCoverSlide(int mode, int H, int W)
{
    Q_UNUSED(mode);
    const int row = HG_Clips_Diapo.CurrentRow();
    // A clip with a value in ccArchivoLumos belongs to the player of Form_Lumo, which is looked up
    // without creating that form; other clips use the playlist's player.
    TVideoEngine *player = !HG_Clips_Diapo.Cell(ccArchivoLumos, row).isEmpty() ? (Form_Lumo.Existing() ? Form_Lumo->CurrentPlayer : nullptr)
                                                                               : VG_Clip_Playlist;
    if (!player || player->VideoWidth() < 1 || player->VideoHeight() < 1)
        return;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.BeginUpdate();
    // A video of 1920 by 1080 on a page 600 high gives 1920 * 601 / 1080, which is 1068.4, rounded
    // to 1068 and then one more: 1069. The extra pixel in both directions avoids a thin edge of
    // the page. A video wider than the page gets a negative left and runs over both sides evenly.
    const int width = int(RoundHalfEven(double(player->VideoWidth()) * (H + 1) / player->VideoHeight())) + 1;
    const int left = W / 2 - width / 2;
    TGraphNode *video = AddBox(g, left, 0, left + width, H + 1, Tag::VideoPlaceholder, Brush(clBlack), Pen(clBlack, 1, true));
    video->SetNodeOptions(TGraphNodeOptions{TGraphNodeOption::gnoShowBackground});
    // This replaces the object's whole set of options and leaves out goSelectable, so the
    // placeholder cannot be picked.
    video->SetOptions(TGraphObjectOptions{TGraphObjectOption::goShowCaption});
    video->SetVisible(true);
    const RichTreeNode *selected = TV_Esquema->Selected();
    AddBox(g, W * 10 / 100, H * 80 / 100, W - W * 10 / 100, H * 80 / 100 + 85, Tag::SlideTitle, Brush(clBlack),
           Pen(clBlack, 1, true), selected ? selected->Text() : QString(), ArialFont(32, clWhite));
    g.EndUpdate();
}

// Gives the current text for a tag straight from the window's labels and panels. Section and slide
// titles are not handled here, as they depend on the outline's selection and their callers work
// them out; those and unknown tags give an empty string.
QString TForm_Informe1::AutocompleteText(int tag) const
{
    switch (tag) {
    case Tag::OwnTeamName:
        return MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString();
    case Tag::RivalTeamName: return Label_EqpoPropioRival->text();
    case Tag::HomeTeamName: return Label_EqpoLocal->text();
    case Tag::AwayTeamName: return Label_EqpoVisit->text();
    case Tag::CompetitionName: return Label_Competic->text();
    case Tag::MatchDate: return Panel_Fecha->text();
    case Tag::MatchTime: return Panel_Hora->text();
    case Tag::HomeScore: return Panel_Marcador_L->text();
    case Tag::AwayScore: return Panel_Marcador_V->text();
    case Tag::MatchScore: return Panel_Marcador_L->text() + u':' + Panel_Marcador_V->text();
    default: return {};
    }
}

// Gives the current picture for a tag, or a null one when there is none, which SetObjectPicture
// then ignores. The labels are read as they are; no default is stored in them here.
QPixmap TForm_Informe1::AutocompletePicture(int tag) const
{
    const QString own = MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString();
    switch (tag) {
    case Tag::OwnTeamCrest:
        return MainWindow() ? PictureOf(MainWindowWidget()->findChild<QLabel *>(QStringLiteral("ImageEscudoEquipo"))) : QPixmap();
    case Tag::RivalTeamCrest:
        if (ReportSubtype == 1)
            return PictureOf(Image_EqpoPropioRival);
        // In subtype 2 the rival is the side whose name is not the own team's: if the home label
        // matches, the away crest is taken, and the other way round. The test for an empty own
        // name stops it from matching an empty label. With no match the default crest is used.
        if (ReportSubtype == 2 && !own.isEmpty() && (Label_EqpoLocal->text() == own || Label_EqpoVisit->text() == own))
            return PictureOf(Label_EqpoLocal->text() == own ? Image_EqpoVisit : Image_EqpoLocal);
        return Form_Datos ? PictureOf(Form_Datos->ImageEscudo_X_Defecto) : QPixmap();
    case Tag::HomeTeamCrest: return PictureOf(Image_EqpoLocal);
    case Tag::AwayTeamCrest: return PictureOf(Image_EqpoVisit);
    case Tag::CompetitionIcon: return PictureOf(Image_Competic);
    default: return {};
    }
}

// Goes through the objects and fills each one by its tag, so a slide follows changes in the
// general data and the outline. Objects with other tags are not touched. It marks the slide as
// modified even if nothing differs.
void TForm_Informe1::RefreshAutocompleteObjects()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const RichTreeNode *selected = TV_Esquema->Selected();
    for (TGraphObject *o : g.Objects()) {
        const int tag = o->Tag();
        switch (tag) {
        case Tag::OwnTeamName: case Tag::RivalTeamName: case Tag::HomeTeamName: case Tag::AwayTeamName:
        case Tag::CompetitionName: case Tag::MatchDate: case Tag::MatchTime: case Tag::HomeScore: case Tag::AwayScore:
        case Tag::MatchScore:
            o->SetText(AutocompleteText(tag));
            break;
        case Tag::OwnTeamCrest: case Tag::RivalTeamCrest: case Tag::HomeTeamCrest: case Tag::AwayTeamCrest:
        case Tag::CompetitionIcon:
            if (auto *n = dynamic_cast<TGraphNode *>(o))
                SetObjectPicture(n, AutocompletePicture(tag));
            break;
        case Tag::SectionTitle:
            if (selected) {
                // The section is the topmost node above the selection, so any depth of selected
                // node leads to the same title.
                const RichTreeNode *n = selected;
                while (n->Parent())
                    n = n->Parent();
                o->SetText(n->Text());
            }
            break;
        case Tag::SlideTitle:
            // A slide's title is the text of the level 1 node: a selected slide gives its own, a
            // node one level below it gives its parent's. At other levels the title on the slide
            // stays.
            if (selected && selected->Level() == 1)
                o->SetText(selected->Text());
            else if (selected && selected->Level() == 2)
                o->SetText(selected->Parent()->Text());
            break;
        default:
            break;
        }
    }
    SG_Diapositiva->update();
    SetSlideModified(true);
}

// Builds the canvas's object menu, with each fill command passing its tag to
// AutocompleteSelection. The menu belongs to the window, which deletes it.
void TForm_Informe1::BuildAutocompleteMenu()
{
    PopupMenu_Object = new QMenu(this);
    PopupMenu_Object->setObjectName(QStringLiteral("PopupMenu_Object"));
    QMenu *fill = PopupMenu_Object->addMenu(LangText[8367]);
    fill->setObjectName(QStringLiteral("Autocompletarcon1"));
    auto item = [this](QMenu *menu, const char *name, const QString &text, int tag) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        // The tag is captured by value, because the command runs long after this helper has
        // returned.
        connect(a, &QAction::triggered, this, [this, tag] { AutocompleteSelection(tag); });
    };
    // "Alineación" of each team has no command.
    auto team = [&](const QString &title, const char *menuName, const char *nameItem, int nameTag, const char *crestItem,
                    int crestTag, const char *scoreItem = nullptr, int scoreTag = 0) {
        QMenu *menu = fill->addMenu(title);
        menu->setObjectName(QLatin1String(menuName));
        item(menu, nameItem, LangText[8418], nameTag);
        item(menu, crestItem, LangText[9500], crestTag);
        if (scoreItem)
            item(menu, scoreItem, LangText[2519], scoreTag);
        menu->addAction(LangText[8405])->setObjectName(QStringLiteral("Alineacion") + QLatin1String(menuName));
    };
    team(LangText[8278], "EqpoPropio1", "NameEqpoPropio", Tag::OwnTeamName, "ImageEqpoPropio", Tag::OwnTeamCrest);
    team(LangText[8279], "EqpoRival1", "NameEqpoRival", Tag::RivalTeamName, "ImageEqpoRival", Tag::RivalTeamCrest);
    team(LangText[8280], "EqpoLocal1", "NameEqpoLocal", Tag::HomeTeamName, "ImageEqpoLocal", Tag::HomeTeamCrest,
         "Marcador_ELocal", Tag::HomeScore);
    team(LangText[8281], "EqpoVisit1", "NameEqpoVisit", Tag::AwayTeamName, "ImageEqpoVisit", Tag::AwayTeamCrest,
         "Marcador_EVisit", Tag::AwayScore);
    QMenu *competition = fill->addMenu(LangText[2504]);
    competition->setObjectName(QStringLiteral("Competicion1"));
    item(competition, "NombreCompetic", LangText[8418], Tag::CompetitionName);
    item(competition, "IconoCompetic", LangText[9506], Tag::CompetitionIcon);
    item(competition, "FechaCompetic", LangText[2515], Tag::MatchDate);
    item(competition, "HoraCompetic", LangText[2516], Tag::MatchTime);
    item(fill, "Marcadorpartido1", LangText[8282], Tag::MatchScore);
    item(fill, "TituloSeccion1", LangText[8283], Tag::SectionTitle);
    item(fill, "TitulodeDiapositiva1", LangText[8284], Tag::SlideTitle);
    fill->addSeparator();
    item(fill, "AnularAutocompletado", LangText[8368], Tag::Ordinary);
    QAction *refresh = PopupMenu_Object->addAction(LangText[8369]);
    refresh->setObjectName(QStringLiteral("Actualizarautocompletado1"));
    connect(refresh, &QAction::triggered, this, &TForm_Informe1::RefreshAutocompleteObjects);
    SG_Diapositiva->SetObjectPopupMenu(PopupMenu_Object);
}

// Ties the selected objects to a piece of general data: each gets the tag, so later refreshes keep
// it up to date, and its current text or picture at once.
void TForm_Informe1::AutocompleteSelection(int tag)
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (tag == Tag::Ordinary) {
        // Taking the tag away stops later refreshes from changing the objects; their present text
        // and picture stay as they are.
        for (TGraphObject *o : g.SelectedObjects())
            o->SetTag(0);
        g.SetMarkerColor(clBlack);
        return;
    }
    const RichTreeNode *selected = TV_Esquema->Selected();
    // Both titles are read from the selected outline node, so with no selection there is nothing
    // to read and the objects keep their old tags.
    if ((tag == Tag::SectionTitle || tag == Tag::SlideTitle) && !selected)
        return;
    const QString own = MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString();
    QString text;
    if (tag == Tag::RivalTeamName) {
        // The rival's name: the subject of a rival report, the side of a game
        // plan that is not the own team; nothing for other reports.
        if (ReportSubtype == 1)
            text = Label_EqpoPropioRival->text();
        else if (ReportSubtype == 2 && !own.isEmpty() && Label_EqpoLocal->text() == own)
            text = Label_EqpoVisit->text();
        else if (ReportSubtype == 2 && !own.isEmpty() && Label_EqpoVisit->text() == own)
            text = Label_EqpoLocal->text();
        else
            return;
    } else if (tag == Tag::SectionTitle || tag == Tag::SlideTitle) {
        const RichTreeNode *n = selected;
        // A section title climbs to the top node, while a slide title goes up one step from level
        // 2 and otherwise takes the selected node itself.
        if (tag == Tag::SectionTitle)
            while (n->Parent())
                n = n->Parent();
        else if (n->Level() == 2)
            n = n->Parent();
        text = n->Text();
    } else {
        text = AutocompleteText(tag);
    }
    const bool picture = tag == Tag::OwnTeamCrest || tag == Tag::RivalTeamCrest || tag == Tag::HomeTeamCrest
                         || tag == Tag::AwayTeamCrest || tag == Tag::CompetitionIcon;
    for (TGraphObject *o : g.SelectedObjects()) {
        // The tag is set even when the picture is missing, so the object is filled by a later
        // refresh once there is one.
        o->SetTag(tag);
        if (picture) {
            if (auto *n = dynamic_cast<TGraphNode *>(o))
                SetObjectPicture(n, AutocompletePicture(tag));
            // The caption is emptied so that old text is not drawn over the crest or icon.
            o->SetText(QString());
        } else {
            o->SetText(text);
        }
    }
    // The text box is brought in line with what the objects now say.
    if (!picture)
        Edit_TextObjeto->setPlainText(text);
    // Red markers show that the selection is filled automatically; removing the autocompletion
    // above turns them black again.
    g.SetMarkerColor(0x0000FF); // red
    SetSlideModified(true);
}
