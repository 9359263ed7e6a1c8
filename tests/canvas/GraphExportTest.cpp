// The canvas's pictures: bitmap and metafile sizes and headers, a rich slide
// recorded as an enhanced metafile and played back against its direct
// drawing, what the metafile holds, failed writes, the drawing fitted into
// a rectangle and the clipboard's picture items.
#include "CanvasTestSupport.h"
#include "pictures/EmfReader.h"
#include "pictures/EmfWriter.h"

#include <QClipboard>
#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <unistd.h>

extern "C" {
#include <uemf.h>
}

#include <gtest/gtest.h>

namespace {
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// A folder nothing can be written into, for root too (the process's own
// file system view of /proc admits no new files).
QString ReadOnlyFolder(QTemporaryDir &dir)
{
    if (geteuid() == 0)
        return QStringLiteral("/proc");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return dir.path();
}

// A slide as the reports draw them: a pitch picture, players of every
// shape with captions, passes with arrows and captions, a title.
void BuildSlide(TDiagramGraph &g)
{
    g.SetFont(DejaVuFont());
    TGraphNode *pitch = g.InsertNode({20, 20, 620, 420});
    QImage grass(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < grass.height(); ++y)
        for (int x = 0; x < grass.width(); ++x)
            grass.setPixel(x, y, ((x / 10 + y / 10) % 2) ? qRgb(40, 140, 40) : qRgb(60, 170, 60));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    grass.save(&buffer, "JPG", 95);
    pitch->SetBackground(TGraphPicture(TGraphPicture::Kind::JPEG, jpeg));
    pitch->SetOptions({TGraphObjectOption::goShowCaption});
    QVector<TGraphNode *> players;
    for (int i = 0; i < NodeClassCount(); ++i) {
        TGraphNode *n = g.InsertNode({60 + (i % 4) * 140, 60 + (i / 4) * 170, 150 + (i % 4) * 140, 130 + (i / 4) * 170},
                                     NodeClasses(i));
        n->SetText(QStringLiteral("Jugador %1").arg(i + 1));
        n->SetBrush({ToTColor(QColor(255, 255, 160))});
        n->SetPen({ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psSolid, 2});
        players.append(n);
    }
    for (int i = 0; i + 1 < players.size(); i += 2) {
        TGraphLink *pass = g.InsertLink(players[i], players[i + 1]);
        pass->SetText(QStringLiteral("pase %1").arg(i));
        pass->SetPen({ToTColor(kRed), TPenMode::pmCopy, TPenStyle::psSolid, 2});
    }
    TGraphLink *run = g.InsertLink(QVector<QPoint>{{100, 400}, {300, 330}, {560, 390}});
    run->SetText(QStringLiteral("desmarque"));
    run->SetEndStyle(TLinkBeginEndStyle::lsCircle);
    run->SetEndSize(10);
    TGraphNode *title = g.InsertNode({30, 430, 610, 470});
    title->SetText(QStringLiteral("Salida de balón: 4-3-3"));
    title->SetBrush({ToTColor(kWhite), TBrushStyle::bsClear});
}

// The share of pixels farther than the tolerance from the reference.
double Mismatch(const QImage &a, const QImage &b, int tolerance = 60)
{
    if (a.size() != b.size())
        return 1;
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            off += !Near(a.pixel(x, y), QColor(b.pixel(x, y)), tolerance);
    return double(off) / (qint64(a.width()) * a.height());
}

const U_EMRHEADER &Header(const QByteArray &emf)
{
    return *reinterpret_cast<const U_EMRHEADER *>(emf.constData());
}

// The record types in order.
QVector<quint32> RecordTypes(const QByteArray &emf)
{
    QVector<quint32> types;
    for (qsizetype pos = 0; pos + 8 <= emf.size();) {
        const auto *r = reinterpret_cast<const U_EMR *>(emf.constData() + pos);
        types.append(r->iType);
        if (r->nSize < 8)
            break;
        pos += r->nSize;
    }
    return types;
}
} // namespace

TEST(GraphExport, BitmapAndMetafileSizes)
{
    TDiagramGraph g;
    TempProgramFolder folder;
    // A single node (10, 20, 110, 70) with pen 1: 101 × 51 pixels at 24 bits.
    TGraphNode *n = g.InsertNode({10, 20, 110, 70});
    n->SetPen({ToTColor(kBlue)});
    g.SaveAsBitmap(folder.File("slide.bmp"));
    const QByteArray bmp = ReadAll(folder.File("slide.bmp"));
    ASSERT_GT(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    auto le32 = [&bmp](int offset) { return qFromLittleEndian<qint32>(bmp.constData() + offset); };
    EXPECT_EQ(le32(18), 101);
    EXPECT_EQ(le32(22), 51);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
    const QImage read(folder.File("slide.bmp"));
    EXPECT_EQ(read.size(), QSize(101, 51));
    EXPECT_TRUE(Near(read.pixel(0, 0), kBlue)); // the outline at the picture's edge
    EXPECT_TRUE(Near(read.pixel(50, 25), kWhite));
    EXPECT_TRUE(Near(read.pixel(100, 50), kBlue)); // the extra column and row hold the far outline

    g.SaveAsMetafile(folder.File("slide.wmf")); // an EMF whatever the extension
    const QByteArray emf = ReadAll(folder.File("slide.wmf"));
    ASSERT_TRUE(IsEmfData(emf));
    EXPECT_EQ(EmfPictureSize(emf), QSize(101, 51));
    const U_EMRHEADER &h = Header(emf);
    EXPECT_EQ(h.rclBounds.left, 0);
    EXPECT_EQ(h.rclBounds.top, 0);
    EXPECT_EQ(h.rclBounds.right, 100);
    EXPECT_EQ(h.rclBounds.bottom, 50);
    EXPECT_EQ(h.nBytes, quint32(emf.size()));
    EXPECT_EQ(h.nRecords, quint32(RecordTypes(emf).size()));
    EXPECT_EQ(RecordTypes(emf).last(), quint32(U_EMR_EOF));

    // An empty canvas: bounds (0, 0, 0, 0), a one-by-one picture.
    TDiagramGraph empty;
    empty.SaveAsMetafile(folder.File("empty.emf"));
    const QByteArray none = ReadAll(folder.File("empty.emf"));
    EXPECT_EQ(EmfPictureSize(none), QSize(1, 1));
    EXPECT_EQ(Header(none).rclBounds.right, 0);
    EXPECT_EQ(Header(none).rclBounds.bottom, 0);
    EXPECT_EQ(empty.GetAsBitmap(empty.Objects()).size(), QSize(1, 1));
}

TEST(GraphExport, MetafileOfASlidePlaysBackAsItsDrawing)
{
    TDiagramGraph g;
    BuildSlide(g);
    const GraphRect r = g.GetObjectsBounds(g.Objects());
    const QByteArray emf = g.GetAsMetafile(g.Objects(), {1920, 1080});
    const QSize size(r.Width() + 1, r.Height() + 1);
    ASSERT_EQ(EmfPictureSize(emf), size);
    const QImage direct = g.GetAsBitmap(g.Objects()).convertToFormat(QImage::Format_RGB32);
    QImage played(size, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        ASSERT_TRUE(PlayEmf(painter, QRectF(QPointF(0, 0), size), emf));
    }
    if (qEnvironmentVariableIsSet("CANVAS_RENDER_DIR")) {
        direct.save(qEnvironmentVariable("CANVAS_RENDER_DIR") + QStringLiteral("/export_direct.png"));
        played.save(qEnvironmentVariable("CANVAS_RENDER_DIR") + QStringLiteral("/export_played.png"));
    }
    // Edges and glyphs may land a pixel apart; the picture is the same.
    EXPECT_LT(Mismatch(played, direct), 0.03);
    // The records are the vector ones: shapes, text, the picture, clips.
    const QVector<quint32> types = RecordTypes(emf);
    for (quint32 type : {U_EMR_POLYGON, U_EMR_ELLIPSE, U_EMR_ROUNDRECT, U_EMR_POLYLINE, U_EMR_EXTTEXTOUTW,
                         U_EMR_EXTCREATEFONTINDIRECTW, U_EMR_CREATEPEN, U_EMR_CREATEBRUSHINDIRECT, U_EMR_STRETCHDIBITS,
                         U_EMR_EXTSELECTCLIPRGN})
        EXPECT_TRUE(types.contains(type)) << type;
    EXPECT_EQ(Header(emf).nBytes, quint32(emf.size()));
    EXPECT_EQ(Header(emf).nRecords, quint32(types.size()));
    // Drawn at another size it stays vector: as sharp as the direct drawing.
    QImage twice(size * 2, QImage::Format_RGB32);
    twice.fill(Qt::white);
    {
        QPainter painter(&twice);
        ASSERT_TRUE(PlayEmf(painter, QRectF(QPointF(0, 0), size * 2), emf));
    }
    QImage reference(size * 2, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        GraphSurface surface(painter, 200, QPoint(r.Left, r.Top) * 2);
        g.DrawObjects(surface, g.Objects());
    }
    EXPECT_LT(Mismatch(twice, reference), 0.05);
}

TEST(GraphExport, PictureWithTransparentPartsKeepsWhatLiesBeneath)
{
    // A picture recorded with a transparent hole: the mask and the picture
    // leave what lies beneath the hole.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    EmfPaintDevice device(QSize(40, 20));
    {
        QPainter painter(&device);
        painter.drawImage(QRect(0, 0, 40, 20), picture);
    }
    const QByteArray emf = device.Finish();
    QImage played(40, 20, QImage::Format_RGB32);
    played.fill(kRed);
    {
        QPainter painter(&played);
        ASSERT_TRUE(PlayEmf(painter, QRectF(0, 0, 40, 20), emf));
    }
    EXPECT_TRUE(Near(played.pixel(5, 10), kBlue));
    EXPECT_TRUE(Near(played.pixel(35, 10), kRed));
}

TEST(GraphExport, AFailedWriteReachesTheCallerAndLeavesNoFile)
{
    TDiagramGraph g;
    g.InsertNode({0, 0, 50, 50});
    QTemporaryDir dir;
    const QString folder = ReadOnlyFolder(dir);
    for (const QString &name : {QStringLiteral("slide.bmp"), QStringLiteral("slide.emf")}) {
        const QString path = folder + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1String(".bmp")))
            EXPECT_THROW(g.SaveAsBitmap(path), EGraphFileError);
        else
            EXPECT_THROW(g.SaveAsMetafile(path), EGraphFileError);
        EXPECT_FALSE(QFile::exists(path));
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // An existing file is kept whole when the new one cannot be written.
    TempProgramFolder program;
    const QString kept = program.File("kept.bmp");
    g.SaveAsBitmap(kept);
    const QByteArray before = ReadAll(kept);
    QFile::setPermissions(program.Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() != 0)
        EXPECT_THROW(g.SaveAsBitmap(kept), EGraphFileError);
    QFile::setPermissions(program.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAll(kept), before);
}

TEST(GraphExport, DrawnFittedIntoARectangle)
{
    TDiagramGraph g;
    TGraphNode *n = g.InsertNode({100, 100, 300, 200}); // 200 × 100
    n->SetBrush({ToTColor(kRed)});
    n->SetPen({ToTColor(kRed)});
    const struct
    {
        QRect rect;
        QRect drawn; // where the red lies, within a pixel
    } cases[] = {
        {{0, 0, 400, 400}, {0, 100, 400, 200}}, // wider than high: full width, centred vertically
        {{0, 0, 100, 200}, {0, 75, 100, 50}},
        {{10, 20, 400, 100}, {110, 20, 200, 100}}, // full height, centred horizontally
    };
    for (const auto &c : cases) {
        QImage image(420, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            g.DrawFittedToRect(painter, c.rect);
        }
        const QRect inner = c.drawn.adjusted(3, 3, -3, -3);
        EXPECT_TRUE(Near(image.pixel(inner.topLeft()), kRed)) << c.rect.width();
        EXPECT_TRUE(Near(image.pixel(inner.bottomRight()), kRed)) << c.rect.width();
        const QRect outer = c.drawn.adjusted(-3, -3, 3, 3);
        if (image.rect().contains(outer.topLeft()))
            EXPECT_TRUE(Near(image.pixel(outer.topLeft()), kWhite)) << c.rect.width();
        if (image.rect().contains(outer.bottomRight()))
            EXPECT_TRUE(Near(image.pixel(outer.bottomRight()), kWhite)) << c.rect.width();
    }
    // An empty drawing draws nothing.
    TDiagramGraph empty;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    empty.DrawFittedToRect(painter, {0, 0, 10, 10});
    EXPECT_TRUE(Near(image.pixel(5, 5), kWhite));
}

TEST(GraphExport, ClipboardPictures)
{
    TDiagramGraph g;
    g.InsertNode({0, 0, 40, 30});
    g.SetClipboardFormats({TGraphClipboardFormat::cfNative, TGraphClipboardFormat::cfMetafile, TGraphClipboardFormat::cfBitmap});
    g.CopyToClipboard(false);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(QString::fromLatin1(GraphClipboardMimeType)));
    EXPECT_EQ(EmfPictureSize(mime->data(QStringLiteral("image/x-emf"))), QSize(41, 31));
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(41, 31));
    g.SetClipboardFormats({TGraphClipboardFormat::cfNative});
    g.CopyToClipboard(false);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-emf")));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
}
