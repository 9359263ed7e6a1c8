// Clips of an analysis: two events queued from the analysis window, one
// dressed in the clip editor, both exported, one as WMV and one as AVI, from
// the export panel; the match video itself is never touched.
#include "JourneyOutputs.h"

#include "platform/video/VideoView.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace journey;

TEST(Journey, ClipsOfAnAnalysis)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    const QString video = NumberedMatchVideo();
    const QByteArray videoHash = FileHash(video);
    ASSERT_FALSE(videoHash.isEmpty());

    // 1. Two events: a pass by hot key, a sequence from 400 to 450.
    SeekMatch(a, 100);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
    Key(a->windowHandle(), Qt::Key_P);
    ASSERT_EQ(Events(a).size(), 1);
    SeekMatch(a, 400);
    Click(a->BtnFrIniJug);
    SeekMatch(a, 450);
    Click(a->BtnFrFinJug);
    ASSERT_EQ(Events(a).size(), 2);
    const QString sequence = a->HyperGrid_Eventos.Cell(EventCol::Label, a->HyperGrid_Eventos.CurrentRow());
    ASSERT_FALSE(sequence.isEmpty());
    const auto [passIn, passOut] = EventFrames(a, "Pase");
    const auto [sequenceIn, sequenceOut] = EventFrames(a, sequence);
    ASSERT_EQ(sequenceIn, 400);
    ASSERT_EQ(sequenceOut, 450);
    ASSERT_GT(passOut, passIn) << "a tagged event spans frames";

    // 2. Both queued from the event tree's menu.
    QueueEvent(a, "Pase");
    QueueEvent(a, sequence);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    // 3. The export panel: the sequence dressed, the pass renamed to AVI,
    // both sent to the analyst's folder, both exported.
    QTemporaryDir work;
    const QString out = work.filePath("Clips");
    ASSERT_TRUE(QDir().mkpath(out));
    int coverFrames = -1, frozenFrames = -1;
    QString sequenceFile, passFile;
    const bool opened = InModal<TForm_Options>([&] { Click(a->Btn_PanelGrabac); }, [&](TForm_Options *o) {
        QTreeWidget *clips = o->TV_ExportClips;
        ASSERT_EQ(clips->topLevelItemCount(), 1) << "both clips go beside the match video";
        ASSERT_EQ(clips->topLevelItem(0)->childCount(), 2);
        const QString listed = TreeNames(clips).join(u',');
        ASSERT_NE(PanelClip(clips, "Pase"), nullptr) << listed.toStdString();
        ASSERT_NE(PanelClip(clips, sequence), nullptr) << listed.toStdString();

        // The sequence in the clip editor.
        ClickRow(clips, PanelClip(clips, sequence));
        Click(o->Btn_EditExport);
        ASSERT_EQ(o->OptionsMode(), 10);
        {
            // A cover in a uniform colour with its title.
            ScriptedDialogs colours;
            colours.answers << ScriptedDialogs::Colour(QColor(0, 0, 128)) << ScriptedDialogs::Colour(Qt::yellow);
            Click(o->BtnMenu_Portada);
            Click(o->Btn_FondoUniforme);
            ASSERT_EQ(o->ExportClip_TXT.value(ClipLine::CoverStyle), "1");
            o->Edit_TextoPortada->selectAll();
            Type(o->Edit_TextoPortada, "Salida del Norte");
            // A text over the clip, on a box.
            Click(o->BtnMenu_Texto);
            Click(o->Btn_FondoLetraOverlay);
            o->Edit_TextoOverlay->selectAll();
            Type(o->Edit_TextoOverlay, "Presion alta");
            EXPECT_EQ(o->ExportClip_TXT.value(ClipLine::Text), "Presion alta");
        }
        // A frozen first frame of 0,2 s with an ellipse drawn on it.
        Click(o->BtnMenu_FrameINI);
        QDoubleSpinBox *frozen = o->FlatSpinEdit_SegFrameIni;
        frozen->selectAll();
        Type(frozen, QLocale().toString(0.2, 'f', 1));
        Key(frozen, Qt::Key_Tab);
        ASSERT_EQ(o->ExportClip_TXT.value(ClipLine::InitialFrameOn), "1");
        Click(o->Btn_Elipse);
        QWidget *view = o->VG_ConfigMarcaAgua->View();
        Drag(view, QPoint(40, 40), view, QPoint(120, 100));
        EXPECT_FALSE(o->HG_TablaXY.Cell(1, 0).isEmpty()) << "the ellipse is a drawing of the frozen frame";
        coverFrames = o->ExportClip_TXT.value(ClipLine::CoverLength).toInt();
        frozenFrames = o->ExportClip_TXT.value(ClipLine::InitialFrameLength).toInt();
        EXPECT_GT(coverFrames, 0);
        EXPECT_GT(frozenFrames, 0);
        Click(o->BitBtnAceptarO);
        ASSERT_EQ(o->OptionsMode(), 11) << "Accept saves the clip and comes back to the panel";

        // The pass renamed in the tree: an AVI file.
        ClickRow(clips, PanelClip(clips, "Pase"));
        Key(clips, Qt::Key_F2);
        auto *name = clips->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr) << "F2 opens the clip's name";
        name->selectAll();
        QTest::keyClicks(name, "Pase del Norte.avi");
        Key(name, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_NE(PanelClip(clips, "Pase del Norte.avi"), nullptr);

        // Their folder moved to the analyst's: picked in the folder tree.
        ClickRow(clips, clips->topLevelItem(0));
        ASSERT_TRUE(o->Panel_Select_Dir->isVisible());
        o->SelectDirectory(out);
        Click(o->Btn_SelectDir);
        ASSERT_EQ(QDir(clips->topLevelItem(0)->text(0)), QDir(out));
        sequenceFile = PanelClip(clips, sequence)->text(0);
        passFile = PanelClip(clips, "Pase")->text(0);

        // Both chosen; Accept runs the export; "Finalizar" closes the panel.
        Click(o->Btn_SelectAll);
        Click(o->BitBtnAceptarO);
        ASSERT_EVENTUALLY(o->Label_GrabandoClip->text().startsWith(QString::fromUtf8("Proceso de grabación")),
                          120000);
        EXPECT_EQ(o->Label_GrabandoClip->text(),
                  QString::fromUtf8("Proceso de grabación completado con éxito (2 clips de vídeo correctamente "
                                    "exportados)."));
        Click(o->Btn_CancelarGrabacion);
    });
    ASSERT_TRUE(opened) << "the clip panel opens";

    // 4. The files: each clip as long as its event (the dressed one with its
    // cover and frozen frames before it), starting and ending on its frames.
    EXPECT_TRUE(sequenceFile.endsWith(".wmv")) << sequenceFile.toStdString();
    const QString wmv = out + "/" + sequenceFile, avi = out + "/" + passFile;
    ASSERT_TRUE(QFileInfo::exists(wmv)) << QDir(out).entryList().join(u',').toStdString();
    ASSERT_TRUE(QFileInfo::exists(avi)) << QDir(out).entryList().join(u',').toStdString();
    EXPECT_EQ(CountedFrames(avi), passOut - passIn + 1);
    EXPECT_EQ(CountedFrames(wmv), coverFrames + frozenFrames + sequenceOut - sequenceIn + 1);
    EXPECT_EQ(BurntFrameNumber(PictureOf(avi, 0)), passIn);
    EXPECT_EQ(BurntFrameNumber(PictureOf(avi, passOut - passIn)), passOut);
    EXPECT_EQ(BurntFrameNumber(PictureOf(wmv, coverFrames + frozenFrames + sequenceOut - sequenceIn)), sequenceOut);
    // The dressed clip opens on its navy cover, then holds its first frame.
    const QColor cover = PictureOf(wmv, 0).pixelColor(160, 200);
    EXPECT_LT(cover.red(), 60);
    EXPECT_GT(cover.blue(), 90);
    EXPECT_EQ(BurntFrameNumber(PictureOf(wmv, coverFrames)), sequenceIn);
    EXPECT_EQ(BurntFrameNumber(PictureOf(wmv, coverFrames + frozenFrames - 1)), sequenceIn);
    // The ellipse shows on the frozen frame only: the same frame played on
    // differs from it along the drawing.
    const QImage frozenPicture = PictureOf(wmv, coverFrames).convertToFormat(QImage::Format_RGB32);
    const QImage played = PictureOf(wmv, coverFrames + frozenFrames).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frozenPicture.size(), played.size());
    int drawn = 0;
    for (int y = 0; y < played.height(); ++y)
        for (int x = 0; x < played.width(); ++x)
            drawn += qAbs(qGray(frozenPicture.pixel(x, y)) - qGray(played.pixel(x, y))) > 60;
    EXPECT_GT(drawn, 50) << "the drawing is on the frozen frame";
    EXPECT_EQ(FileHash(video), videoHash) << "the match video is unchanged";
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}
