// The analysis window's timeline in search mode carries a mark for each
// event of the search result the event tree shows, and none while the tree
// lists the whole register, however the user comes to it: a search, the
// match sheet's button, the teams column, the event matrix, a report window
// and back, a load.
#include "JourneyOutputs.h"

#include "analysis/EventRegister.h"
#include "widgets/WindowParts.h"

#include <QRadioButton>

#include <functional>

using namespace journey;

namespace {

// The middle of every run of pixels of the timeline picture's third row
// that differ from the row's most common colour (its background): the search
// marks' lines, which alone cross the top of the picture.
QList<int> MarkColumns(TForm_Lumo *a)
{
    const QImage picture = a->ImageCronograma1->pixmap().toImage();
    QList<int> columns;
    if (picture.isNull() || picture.height() < 3)
        return columns;
    QHash<QRgb, int> counts;
    for (int x = 0; x < picture.width(); ++x)
        ++counts[picture.pixel(x, 2)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, 2) == background)
            continue;
        int end = x;
        while (end + 1 < picture.width() && picture.pixel(end + 1, 2) != background)
            ++end;
        columns << (x + end) / 2;
        x = end;
    }
    return columns;
}

// Where the events starting at `starts` stand on the timeline picture.
QList<int> EventColumns(TForm_Lumo *a, const QList<int> &starts)
{
    QList<int> columns;
    const double count = double(a->CurrentPlayer->PlayerFrameCount());
    for (int start : starts)
        columns << qRound(start * double(a->ImageCronograma1->width()) / count);
    return columns;
}

// The start frames of the top-level events the event tree lists, in order.
QList<int> ListedStarts(TForm_Lumo *a)
{
    QList<int> starts;
    for (RichTreeNode *node : a->TreeView_Eventos->Items()->Nodes())
        if (node->Level() == 1)
            starts << a->HyperGrid_Eventos.Cell(EventCol::Start, FindEventRow(a->HyperGrid_Eventos, node->Data()))
                          .toInt();
    return starts;
}

void ToSearchMode(TForm_Lumo *a)
{
    // A person clicks again when a click did not take (the window manager
    // handing the keyboard back after a box).
    for (int attempt = 0; attempt < 3 && TagOf(a->Panel_Menu_Lumo) != 1; ++attempt) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        Click(a->Btn_AplicLumo_Buscar2);
    }
    ASSERT_EQ(TagOf(a->Panel_Menu_Lumo), 1);
}

// The text search chosen and `text` typed in its box.
void SearchText(TForm_Lumo *a, const QString &text)
{
    ASSERT_NO_FATAL_FAILURE(ToSearchMode(a));
    for (int attempt = 0; attempt < 3 && !a->Edit_BuscarTexto->isVisible(); ++attempt) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // On its round mark: past its caption a click takes nothing.
        Click(a->FCB_Bus_Texto, Qt::LeftButton, {}, QPoint(7, a->FCB_Bus_Texto->height() / 2));
    }
    ASSERT_EVENTUALLY(a->Edit_BuscarTexto->isVisible(), 5000);
    a->Edit_BuscarTexto->clearEditText();
    Type(a->Edit_BuscarTexto, text);
}

} // namespace

TEST(Journey, TheTimelineMarksTheEventsTheTreeShowsEveryWayIn)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);

    // Three sequences; the first and the last commented "Robo", saved.
    CutSequence(a, 200, 250);
    CutSequence(a, 500, 550);
    CutSequence(a, 800, 850);
    const QStringList events = Events(a);
    ASSERT_EQ(events.size(), 3);
    for (int i : {0, 2}) {
        ClickNode(a->TreeView_Eventos, events[i]);
        Type(a->Memo_ComentarioEvento, QStringLiteral("Robo alto"));
    }
    ClickNode(a->TreeView_Eventos, events[1]);
    Click(a->Btn_AplicLumo_Guardar2);

    const QList<int> found{200, 800}, none{}, all{200, 500, 800};
    const struct {
        const char *way;
        std::function<void()> steps;
        QList<int> listed;  // the top-level events the tree shows afterwards
        QList<int> marked;  // those the timeline marks
    } ways[] = {
        {"a text search", [&] { SearchText(a, QStringLiteral("Robo")); }, found, found},
        {"the match sheet's button after a search",
         [&] {
             SearchText(a, QStringLiteral("Robo"));
             Click(a->Btn_VerActaDigital);
         },
         found, found},
        {"the teams column hidden after a search",
         [&] {
             SearchText(a, QStringLiteral("Robo"));
             Click(a->BtnOcultarEquipCronoG);
         },
         found, found},
        {"the event matrix opened and closed after a search",
         [&] {
             SearchText(a, QStringLiteral("Robo"));
             Click(a->FCB_Bus_MatrizDatos, Qt::LeftButton, {}, QPoint(7, a->FCB_Bus_MatrizDatos->height() / 2));
             ASSERT_TRUE(a->Panel_MatrizDatos->isVisible());
             Click(a->BtnCerrarVentanaMatriz);
             ASSERT_FALSE(a->Panel_MatrizDatos->isVisible());
         },
         all, none},
        {"a report window beside the analysis, searched in and closed",
         [&] {
             Click(a->BtnFormMax);
             ASSERT_FALSE(a->isVisible());
             ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Marcas")));
             ASSERT_TRUE(a->isVisible());
             SearchText(a, QStringLiteral("Robo"));
             ASSERT_TRUE(Form_Informe1->close());
             ASSERT_EQ(a->WorkspaceLayout, 0);
         },
         found, found},
        {"a load",
         [&] {
             Click(a->BtnFormMax);
             ASSERT_FALSE(a->isVisible());
             ASSERT_NO_FATAL_FAILURE(LoadAnalysis(club));
             ASSERT_EVENTUALLY(a->isVisible(), 10000);
             ToSearchMode(a);
         },
         all, none},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_NO_FATAL_FAILURE(w.steps());
        QCoreApplication::processEvents();
        ASSERT_TRUE(a->ImageCronograma1->isVisible());
        EXPECT_EQ(ListedStarts(a), w.listed);
        const QList<int> marks = MarkColumns(a), expected = EventColumns(a, w.marked);
        QStringList at;
        for (int x : marks)
            at << QString::number(x);
        EXPECT_EQ(marks.size(), expected.size()) << "marks at " << at.join(' ').toStdString();
        for (int i = 0; i < marks.size() && marks.size() == expected.size(); ++i)
            EXPECT_LE(qAbs(marks[i] - expected[i]), 2) << "mark " << i << " at " << marks[i] << ", event at " << expected[i];
    }
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}
