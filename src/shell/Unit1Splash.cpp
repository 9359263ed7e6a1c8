#include "shell/Unit1Splash.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/Version.h"
#include "widgets/WindowParts.h"

#include <QDate>
#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <utility>

TFormSplash *FormSplash = nullptr;

namespace {
// The artwork drawn on a picture in memory rather than on a pixmap, so that
// any thread may draw it: in the opaque format pixmaps take on the screen,
// it reads the same pixel for pixel.
QImage DrawSplashArtworkImage(QSize size)
{
    QImage pm(size, QImage::Format_RGB32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(8, 54, 110));
    g.setColorAt(1, QColor(3, 22, 48));
    p.fillRect(pm.rect(), g);

    // A pitch seen from above, faint, under the title. Its lines are drawn
    // solid in the colour that white laid faintly on the field gives, row by
    // row as the field changes: faint strokes would start Qt's painting
    // threads, and a layer of their own to lay on faint costs a picture's
    // worth of fresh memory, both on the way to the first windows.
    {
        const qreal faint = 60.0 / 255.0;
        const auto onField = [faint](const QColor &field) {
            return QColor::fromRgbF(field.redF() * (1 - faint) + faint, field.greenF() * (1 - faint) + faint,
                                    field.blueF() * (1 - faint) + faint);
        };
        QLinearGradient lineColour(0, 0, 0, size.height());
        lineColour.setColorAt(0, onField(QColor(8, 54, 110)));
        lineColour.setColorAt(1, onField(QColor(3, 22, 48)));
        p.setPen(QPen(QBrush(lineColour), 2));
        const QRectF pitch(size.width() * 0.08, size.height() * 0.18, size.width() * 0.84, size.height() * 0.64);
        p.drawRect(pitch);
        p.drawLine(QPointF(pitch.center().x(), pitch.top()), QPointF(pitch.center().x(), pitch.bottom()));
        p.drawEllipse(pitch.center(), pitch.height() * 0.18, pitch.height() * 0.18);
        const qreal boxH = pitch.height() * 0.5, boxW = pitch.width() * 0.12;
        p.drawRect(QRectF(pitch.left(), pitch.center().y() - boxH / 2, boxW, boxH));
        p.drawRect(QRectF(pitch.right() - boxW, pitch.center().y() - boxH / 2, boxW, boxH));
    }

    // The light of the name: an orange arc over the title.
    QPainterPath arc;
    arc.moveTo(size.width() * 0.22, size.height() * 0.58);
    arc.quadTo(size.width() * 0.5, size.height() * 0.12, size.width() * 0.78, size.height() * 0.58);
    p.setPen(QPen(QColor(244, 165, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);

    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(size.height() / 5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, size.height() * 0.42, size.width(), size.height() * 0.25), Qt::AlignCenter,
               QStringLiteral("Lumora"));
    p.end();
    return pm;
}
} // namespace

QPixmap DrawSplashArtwork(QSize size)
{
    return QPixmap::fromImage(DrawSplashArtworkImage(size));
}

static QRect SplashTaglineArea(QSize size)
{
    // The band the tagline is drawn in, with room for its ascenders and
    // descenders.
    const int top = int(size.height() * 0.62), bottom = int(size.height() * 0.80);
    return QRect(0, top, size.width(), bottom - top);
}

void DrawSplashTagline(QPixmap &picture, const QString &tagline)
{
    const QSize size = picture.size();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(size.height() / 16);
    p.setFont(f);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRectF(0, size.height() * 0.66, size.width(), size.height() * 0.1), Qt::AlignCenter, tagline);
}

QPixmap DrawSplashPicture(QSize size)
{
    QPixmap picture = DrawSplashArtwork(size);
    DrawSplashTagline(picture, SplashTagline());
    return picture;
}

QString SplashTagline()
{
    // Before a table is loaded, the Spanish table's own words.
    return LangText[9703].isEmpty() ? QStringLiteral("Vídeo-Análisis de fútbol") : LangText[9703];
}

TFormSplash::TFormSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    FlatPanel_ImageSplash = new QFrame(this);
    FlatPanel_ImageSplash->setObjectName(QStringLiteral("FlatPanel_ImageSplash"));
    FlatPanel_ImageSplash->setGeometry(0, 0, 560, 320);
    FlatPanel_ImageSplash->setStyleSheet(QStringLiteral("background:#03162f;"));

    PanelSplash_Idiomas = new QFrame(FlatPanel_ImageSplash);
    PanelSplash_Idiomas->setObjectName(QStringLiteral("PanelSplash_Idiomas"));
    PanelSplash_Idiomas->setGeometry(FlatPanel_ImageSplash->rect());
    PanelSplash_Idiomas->hide();

    Image_Lumo_Splash = new QLabel(FlatPanel_ImageSplash);
    Image_Lumo_Splash->setObjectName(QStringLiteral("Image_Lumo_Splash"));
    Image_Lumo_Splash->resize(560, 320);
    Image_Lumo_Splash->installEventFilter(this);
    FlatPanel_ImageSplash->installEventFilter(this);

    auto label = [this](const char *name) {
        auto *l = new QLabel(FlatPanel_ImageSplash);
        l->setObjectName(QLatin1String(name));
        l->setStyleSheet(QStringLiteral("color:#c8dcf0; background:transparent;"));
        // Sized when it takes its text, once the window is on the screen: a
        // label shown without a size is measured in its font, which loads
        // the fonts on the way to the first window.
        l->resize(0, 0);
        return l;
    };
    LabelVer = label("LabelVer");
    LabelVersion = label("LabelVersion");
    LabelFechaVersion = label("LabelFechaVersion");
}

void TFormSplash::FormCreate()
{
    try {
        // Drawn once the window is on its way to the screen, before its first
        // paint: drawing it takes longer than putting up the window.
        Image_Lumo_Splash->setPixmap(Picture());
        PanelSplash_Idiomas->lower();
        const QSize panel = FlatPanel_ImageSplash->size();
        Image_Lumo_Splash->move(panel.width() / 2 - Image_Lumo_Splash->width() / 2,
                                panel.height() / 2 - Image_Lumo_Splash->height() / 2);
        LabelVer->setText(QStringLiteral("Ver.: "));
        LabelFechaVersion->setText(QLatin1Char('[') + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                   + QLatin1Char(']'));
        LabelVersion->setText(QStringLiteral(LUMORA_SHORT_VERSION));
        for (QLabel *l : {LabelVer, LabelVersion, LabelFechaVersion})
            l->adjustSize();
        const int top = panel.height() - LabelVersion->height() - 10;
        LabelVersion->move(panel.width() / 2 - LabelVersion->width() / 2, top);
        LabelFechaVersion->move(panel.width() - LabelFechaVersion->width() - 10, top);
        LabelVer->move(LabelVersion->x() - LabelVer->width() - 5, top);
        for (QLabel *l : {LabelVer, LabelVersion, LabelFechaVersion})
            l->raise();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFSP9383 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TFormSplash::PlaceOnScreen()
{
    resize(FlatPanel_ImageSplash->size());
    const QScreen *screen = this->screen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    const QSize outer = frameGeometry().size();
    move(s.x() + s.width() / 2 - outer.width() / 2, s.y() + s.height() / 2 - outer.height() / 2 - 20);
}

QPixmap TFormSplash::Picture() const
{
    // Drawn afresh only when the language chosen since words its tagline
    // otherwise: the Spanish table, loaded at start, words it as the splash
    // already shows it.
    if (m_pictureReleased)
        return DrawSplashPicture(QSize(560, 320));
    const QString tagline = SplashTagline();
    if (m_picture.isNull()) {
        m_picture = QPixmap::fromImage(TakeArtwork());
        m_taglineGround = m_picture.copy(SplashTaglineArea(m_picture.size()));
        m_pictureTagline = tagline;
        DrawSplashTagline(m_picture, tagline);
    } else if (m_pictureTagline != tagline) {
        // Only the tagline is drawn again when the language changes it, on
        // the artwork that lay under the old one.
        {
            QPainter p(&m_picture);
            p.drawPixmap(SplashTaglineArea(m_picture.size()).topLeft(), m_taglineGround);
        }
        m_pictureTagline = tagline;
        DrawSplashTagline(m_picture, tagline);
    }
    return m_picture;
}

void TFormSplash::BeginPicture()
{
    if (!m_pictureReleased && !m_artworkDrawing.joinable() && m_artwork.isNull() && m_picture.isNull())
        m_artworkDrawing = std::thread([this] { m_artwork = DrawSplashArtworkImage(kPictureSize); });
}

QImage TFormSplash::TakeArtwork() const
{
    if (m_artworkDrawing.joinable())
        m_artworkDrawing.join();
    if (m_artwork.isNull())
        return DrawSplashArtworkImage(kPictureSize);
    return std::exchange(m_artwork, QImage());
}

TFormSplash::~TFormSplash()
{
    if (m_artworkDrawing.joinable())
        m_artworkDrawing.join();
}

void TFormSplash::ReleasePicture()
{
    m_pictureReleased = true;
    m_picture = QPixmap();
    m_taglineGround = QPixmap();
    m_pictureTagline.clear();
    Image_Lumo_Splash->clear();
}

void TFormSplash::FlatPanel_ImageSplashDblClick()
{
    // The hidden language panel comes to the front on a double click (a
    // developer's look at the loaded tables).
    PanelSplash_Idiomas->show();
    PanelSplash_Idiomas->raise();
}

void TFormSplash::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Once the main window is up the splash stays hidden for good, as the
    // holder of the program's picture: it gives back its window and the
    // buffer it was painted in (a later showing makes them anew).
    WhenStillHidden(this, [this] { destroy(); });
}

bool TFormSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == Image_Lumo_Splash || watched == FlatPanel_ImageSplash)) {
        FlatPanel_ImageSplashDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
