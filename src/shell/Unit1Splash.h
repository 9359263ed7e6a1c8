#pragma once
#include <QFrame>
#include <QLabel>
#include <QImage>
#include <QWidget>

#include <thread>

// The splash: the program's picture with its version and build date. After
// start-up it stays alive, hidden, as the holder of the language tables.
class TFormSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFormSplash(QWidget *parent = nullptr);
    ~TFormSplash() override;

    QFrame *FlatPanel_ImageSplash;
    QLabel *Image_Lumo_Splash;
    QLabel *LabelVer;
    QLabel *LabelVersion;
    QLabel *LabelFechaVersion;
    QFrame *PanelSplash_Idiomas;

    // Sizes the splash to its picture panel and places it 20 pixels above the
    // centre of the screen.
    void PlaceOnScreen();
    // Begins drawing the picture's artwork on a thread of its own, for the
    // first Picture() to take: the splash's window goes to the screen first,
    // without the thread beside it, then the artwork is drawn while the
    // language is read.
    void BeginPicture();
    QPixmap Picture() const;
    // The picture is kept while the start shows it. Once the desk has
    // replaced the start panel for the session it is given back, and drawn
    // anew on each later ask (a window's logo, a clip's cover), which are few.
    void ReleasePicture();

    // Gives the labels their texts and places them. Called once the splash
    // is shown: a label's first text starts the accessibility bridge, which
    // would otherwise hold back the first window.
    void FormCreate();
    void FlatPanel_ImageSplashDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static constexpr QSize kPictureSize{560, 320};
    // The artwork drawn ahead, taken once by the first picture (drawn now
    // when none was).
    QImage TakeArtwork() const;
    mutable std::thread m_artworkDrawing;
    mutable QImage m_artwork;
    // The picture last drawn and the tagline it was drawn with, and the
    // artwork under the tagline.
    mutable QPixmap m_picture;
    mutable QPixmap m_taglineGround;
    mutable QString m_pictureTagline;
    bool m_pictureReleased = false;
};

extern TFormSplash *FormSplash;

// The program's splash artwork, drawn rather than shipped: the picture is
// the artwork with the tagline of the language loaded under the name.
QPixmap DrawSplashPicture(QSize size);
QPixmap DrawSplashArtwork(QSize size);
void DrawSplashTagline(QPixmap &picture, const QString &tagline);
// The line under the name in the splash artwork, in the language loaded.
QString SplashTagline();
