// The analysis window's structure: the named panels in their places, the
// frameless window over the main window, and a plain working arrangement.
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "platform/ImageList.h"
#include "shell/Calend.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {
// Both strings are object names looked up at run time, so a renamed widget shows up as a null
// lookup in the test and not as a compile error.
struct PanelAndHeader {
    const char *panel;
    const char *header;
};
const PanelAndHeader kWorkspacePanels[] = {
    {"PanelEquipos", "BtnPanelEquipos"},       {"PanelActa", "BtnPanelActa"},
    {"PanelVariables", "BtnPanelVariables"},   {"PanelCampo", "BtnPanelCampo"},
    {"PanelPartido", "PanelTituloPartido"},    {"PanelEventos", "BtnPanelEventos"},
    {"PanelInsertEvent", "BtnPanelInsertEvent"}, {"PanelCronograma", "BtnPanelCronograma"},
    {"Panel_TipoBusqueda", "Panel_Variables_GX"}, {"Panel_MatrizDatos", "Btn_MatrizDatos"},
    {"Panel_Menu_Lumo", "Panel2_Menu_Lumo"},
};

// The search covers all levels below Form_Lumo, so a hit says nothing about where the widget sits;
// the tests compare parentWidget for that. An unknown name gives null.
QWidget *Child(const char *name)
{
    return Form_Lumo->findChild<QWidget *>(QLatin1String(name));
}
} // namespace

TEST(LumoWindow, PanelStructureAndWindowKind)
{
    Started app;
    ASSERT_TRUE(app.ok);
    TForm_Lumo *w = Form_Lumo;
    EXPECT_EQ(w->windowTitle(), "Form_Lumo");
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // A widget with a parent is normally embedded in it. This one must be a top-level window
    // although Form2 is its parent.
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), Form2);
    EXPECT_FALSE(w->isVisible());

    QWidget *lumo = Child("PanelLumo");
    ASSERT_NE(lumo, nullptr);
    for (const char *name : {"PanelTop_Lumo", "Panel2Lumo", "PanelVideoPartido", "Panel_HourGlass"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Child(name), nullptr);
        EXPECT_EQ(Child(name)->parentWidget(), lumo);
    }
    EXPECT_EQ(Child("VG_Partido0")->parentWidget(), Child("PanelVideoPartido"));
    // The window is not shown, so isVisible would be false for its children whatever their own
    // state. isHidden tells a panel that was itself hidden from one merely waiting for its window.
    EXPECT_TRUE(Child("Panel_HourGlass")->isHidden());
    for (const PanelAndHeader &p : kWorkspacePanels) {
        SCOPED_TRACE(p.panel);
        QWidget *panel = Child(p.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), Child("Panel2Lumo"));
        QWidget *header = Child(p.header);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->parentWidget(), panel);
        EXPECT_EQ(header->height(), 17);
        EXPECT_EQ(header->y(), 0);
    }
    EXPECT_TRUE(Child("PanelCronograma")->isHidden());
    EXPECT_TRUE(Child("Panel_MatrizDatos")->isHidden());
    // A missing property would read as 0, so 1 also proves that the tag was set.
    EXPECT_EQ(Child("Btn_RefTiempoClip")->property("Tag").toInt(), 1);
}

TEST(LumoWindow, PlainArrangementPutsTeamsLeftVideoCentreEventsRight)
{
    Started app;
    ASSERT_TRUE(app.ok);
    Form_Lumo->resize(1400, 800);
    const QRect teams = Child("PanelEquipos")->geometry();
    const QRect sheet = Child("PanelActa")->geometry();
    const QRect variables = Child("PanelVariables")->geometry();
    const QRect video = Child("PanelPartido")->geometry();
    const QRect tagging = Child("PanelInsertEvent")->geometry();
    const QRect events = Child("PanelEventos")->geometry();
    const QRect container = Child("Panel2Lumo")->geometry();
    EXPECT_EQ(teams.topLeft(), QPoint(0, 0));
    EXPECT_LT(teams.bottom(), sheet.bottom());
    EXPECT_LT(sheet.bottom(), variables.bottom());
    EXPECT_EQ(video.top(), 0);
    // QRect::right() is left + width - 1, so neighbours share one pixel column: a panel at 0 with
    // width 300 has right() 299, and the next one starts at 299.
    EXPECT_EQ(video.left(), teams.right());
    EXPECT_EQ(tagging.left(), video.left());
    EXPECT_EQ(tagging.top(), video.bottom());
    EXPECT_EQ(events.left(), video.right());
    // Panel positions are relative to the container, so its last column is width() - 1;
    // container.right() would add the container's own offset.
    EXPECT_EQ(events.right(), container.width() - 1);
    EXPECT_EQ(events.bottom(), container.height() - 1);
    // The match player covers the picture area of the video panel.
    const QRect picture = Child("PanelVideoPartido")->geometry();
    EXPECT_TRUE(container.contains(picture));
    // The picture panel has another parent than the video panel, so only their widths are
    // compared, not their positions.
    EXPECT_EQ(picture.width(), video.width() - 8);
}

TEST(LumoWindow, EveryIconNumberHasAPictureOfItsOwn)
{
    Started app;
    ASSERT_TRUE(app.ok);
    auto distinct = [](const ImageList &list, const QVector<int> &indexes) {
        QVector<QImage> seen;
        for (int i : indexes) {
            SCOPED_TRACE(i);
            // One common format makes the comparison below depend on pixels alone and gives the
            // scan an alpha channel.
            const QImage picture = list.Get(i).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_FALSE(picture.isNull());
            // A fully transparent picture is not null, so at least one pixel with some alpha is
            // required; the first one found ends both loops.
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = qAlpha(picture.pixel(x, y)) != 0;
            EXPECT_TRUE(drawn);
            // Each picture is compared with all earlier ones. One picture is appended per index
            // even after a failed check, so j names the same entry in seen and indexes.
            for (int j = 0; j < seen.size(); ++j)
                EXPECT_NE(seen[j], picture) << "same picture as " << indexes[j];
            seen << picture;
        }
    };
    QVector<int> events;
    for (int i = 0; i < 175; ++i)
        events << i;
    distinct(Pictures().ImageList_Eventos, events);
    distinct(Pictures().ImageList_StateTreeView, {1, 2, 3, 5, 6});
}
