// What a field shows is what its file keeps, for the positioning editor's
// player fields and a report slide's text box: each given text every way a
// person gives it (typed, Ctrl+V, Shift+Insert, the middle button's paste, a
// drop), a character the file cannot hold refused on the way (where there is
// one) and more typed after, then left every way the window is left; the
// drawing or slide file is read from disk after each. On a real window
// system, where the middle button pastes the X selection and the boxes and
// notices are real windows.
#include "TextKeptAsShown.h"

#include "analysis/PositioningDrawing.h"
#include "analysis/Unit_Dibujo.h"
#include "canvas/DiagramGraph.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "reports/SlideFiles.h"
#include "reports/UnitInformes.h"

#include <QMenu>

using namespace journey;

namespace {

// The player markers of a drawing or canvas, in its order.
std::vector<TGraphNode *> Markers(TDiagramGraph &graph)
{
    std::vector<TGraphNode *> markers;
    for (TGraphObject *o : graph.Objects())
        if (IsPlayerMarker(*o))
            markers.push_back(static_cast<TGraphNode *>(o));
    return markers;
}

// The positioning editor of the rival's side, opened from the set-up of
// the club's open analysis (its positioning view); "Aceptar" writes the
// side's drawing file in the match folder.
struct PositioningEditor {
    Club club;
    TForm_Lumo *a = nullptr;
    TFormConfig *w = nullptr; // the set-up while it shows
    TForm_Dibujo *d = nullptr; // the editor while it shows
    QString file;

    void Begin()
    {
        ClubWithNewAnalysis(club);
        a = Form_Lumo;
        Click(a->Btn_AplicLumo_Guardar2);
    }

    void OpenSetUp() const
    {
        // The set-up button shows over the teams' header under the pointer.
        Hover(a->BtnPanelEquipos, QPoint(a->BtnPanelEquipos->width() / 2, a->BtnPanelEquipos->height() / 2));
        Hover(a->BtnPanelEquipos, QPoint(a->BtnPanelEquipos->width() / 3, a->BtnPanelEquipos->height() / 2));
        Click(a->Btn_Config);
    }

    // The set-up's positioning view of the rival's side.
    void ShowPositioning()
    {
        Click(w->BtnConfig_EquiposBN);
        Click(w->Btn_EquipoB);
        Click(w->Btn_Posicionam);
        file = w->PositioningFileOfSide();
    }

    void OpenEditor() const { Click(w->Btn_EditPosic); }

    DiagramView *Canvas() const { return d->SG_PosInicial_MAX; }
    QPoint Centre(const TGraphNode *marker) const
    {
        return Canvas()->Graph().GraphToClient(marker->GetBoundsRect()).center();
    }

    // The list's `index`-th player placed with a double click (at the
    // canvas's centre), then dragged to `to`.
    void Place(int index, QPoint to)
    {
        TrcTreeView *list = d->TreeView_Max_EquipoA;
        RichTreeNode *player = list->Items()->Nodes().value(index + 1);
        ASSERT_NE(player, nullptr);
        DoubleClick(list->viewport(), NodePoint(list, player));
        const std::vector<TGraphNode *> markers = Markers(Canvas()->Graph());
        ASSERT_FALSE(markers.empty());
        Drag(Canvas(), Centre(markers.back()), Canvas(), to);
    }

    // Two players on the pitch, the first marker chosen, and its player
    // opened for editing ("Editar Jugador..." of its menu).
    bool EditFirstPlayer()
    {
        if (Markers(Canvas()->Graph()).size() < 2) {
            Place(0, QPoint(Canvas()->width() / 2, Canvas()->height() / 4));
            Place(1, QPoint(Canvas()->width() / 2, Canvas()->height() * 3 / 4));
        }
        const std::vector<TGraphNode *> markers = Markers(Canvas()->Graph());
        if (markers.size() < 2)
            return false;
        Click(Canvas(), Qt::LeftButton, {}, Centre(markers[0]));
        Click(Canvas(), Qt::RightButton, {}, Centre(markers[0]));
        ChooseFromMenu(d->PopupMenu_JugCampoMAX, d->EditarJugador);
        return d->PanelJugSeleccDibujo->isVisible();
    }

    // The first marker of the drawing file on disk.
    QString StoredName() const { return Stored([](const TGraphNode &m) { return m.Hint(); }); }
    QString StoredNumber() const { return Stored([](const TGraphNode &m) { return MarkerPlayer(m).dorsal; }); }
    QString Stored(const std::function<QString(const TGraphNode &)> &what) const
    {
        if (!QFileInfo::exists(file))
            return QStringLiteral("(no file)");
        TDiagramGraph stored;
        stored.LoadFromFile(file);
        const std::vector<TGraphNode *> markers = Markers(stored);
        return markers.empty() ? QStringLiteral("(no marker)") : what(*markers[0]);
    }

    std::vector<WayOut> WaysOut()
    {
        const auto accept = [this] { Click(d->BitBtnAceptarD); };
        return DialogWaysOut(
            "another player chosen",
            [this] {
                const std::vector<TGraphNode *> markers = Markers(Canvas()->Graph());
                ASSERT_GE(markers.size(), 2u);
                Click(Canvas(), Qt::LeftButton, {}, Centre(markers[1]));
            },
            accept, [this] { d->close(); });
    }
};

} // namespace

// The positioning editor's player panel: the sporting name and the shirt
// number of the player chosen on the pitch, which its marker in the
// drawing file shows once "Aceptar" saves it.
TEST(DISABLED_TextKeptAsShownDrawingChild, PositioningEditor)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    PositioningEditor s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    const auto field = [&s](QLineEdit *TForm_Dibujo::*edit) {
        return [&s, edit]() -> QWidget * {
            if (!s.EditFirstPlayer())
                return nullptr;
            Click(s.d->*edit);
            return s.d->*edit;
        };
    };
    std::vector<FieldCase> fields = {
        {"sporting name", field(&TForm_Dibujo::EditNombreCortoJug), [&s] { return s.StoredName(); }},
        Shaped({"shirt number", field(&TForm_Dibujo::EditDorsal), [&s] { return s.StoredNumber(); }},
               [](int n) { return QString::number(n % 90 + 10); }),
    };
    // The marker's text ("[n] name") holds the name without blanks at its ends.
    fields[0].asKept = AsTrimmed;
    // The number takes digits alone: no hostile value reaches its file,
    // and the cases below add to the number it shows.
    fields[1].hostile = false;
    const bool shown = InModal<TFormConfig>([&s] { s.OpenSetUp(); }, [&](TFormConfig *w) {
        s.w = w;
        s.ShowPositioning();
        ASSERT_FALSE(s.file.isEmpty());
        TryAllInADialog<TForm_Dibujo>([&s] { s.OpenEditor(); }, s.d, fields, s.WaysOut());
        // The brackets that set the number apart from the name in the
        // marker's text: refused from the name with their notice, left out
        // of the number as the digits it takes; the marker keeps what the
        // fields show.
        EXPECT_TRUE(InModal<TForm_Dibujo>([&s] { s.OpenEditor(); }, [&s](TForm_Dibujo *d) {
            s.d = d;
            for (const WayIn &in : kWaysIn) {
                SCOPED_TRACE(in.name);
                ASSERT_TRUE(s.EditFirstPlayer());
                const QString name = d->EditNombreCortoJug->text(), number = d->EditDorsal->text();
                Click(d->EditNombreCortoJug);
                QTest::keyClick(d->EditNombreCortoJug, Qt::Key_End);
                for (const QString bracket : {QStringLiteral("["), QStringLiteral("]")}) {
                    in.enter(d->EditNombreCortoJug, bracket);
                    ASSERT_EVENTUALLY(d->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
                    QMessageBox *notice = d->findChild<QMessageBox *>(QStringLiteral("Notice"));
                    EXPECT_EQ(notice->text(), LangText[9956].arg(bracket));
                    delete notice;
                }
                EXPECT_EQ(d->EditNombreCortoJug->text(), name);
                Click(d->EditDorsal);
                QTest::keyClick(d->EditDorsal, Qt::Key_End);
                in.enter(d->EditDorsal, QStringLiteral("1]"));
                EXPECT_EQ(d->EditDorsal->text(), number + u'1');
                const PlayerItem shown = MarkerPlayer(*Markers(s.Canvas()->Graph()).front());
                EXPECT_EQ(shown.name, name);
                EXPECT_EQ(shown.dorsal, d->EditDorsal->text());
            }
            Click(d->BitBtnAceptarD);
        }));
        EXPECT_EQ(s.StoredNumber().size(), 7) << "the number each way in added to";
        w->reject();
    });
    EXPECT_TRUE(shown);
}

TEST(TextKeptAsShownDrawing, PositioningEditor)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownDrawingChild.PositioningEditor");
}

namespace {

// A slide's text box: its text goes into the slide's file, which keeps any
// character (as UTF-8) and has no separators of its own; so nothing is
// refused, and what is entered, however far from the code page of the
// other files, is kept whole.
FieldCase AnyTextField(FieldCase c)
{
    c.asKept = AsShown;
    return Shaped(std::move(c), [](int n) { return QString::fromUtf8("Ñota %1 ğ; #$ Łódź").arg(n); });
}

// A slide with two text boxes in a report on the club's analysed match.
struct SlideText {
    Club club;
    TForm_Informe1 *r = nullptr;
    const QString name = QStringLiteral("Presion alta");
    QString slideName, slide;

    void Begin()
    {
        ReportOnANewAnalysis(club, name);
        r = Form_Informe1;
        Click(r->Btn_Informe_Diapo2);
        ASSERT_NO_FATAL_FAILURE(NewSectionAndSlide(r, &slideName, &slide));
        DiagramView *canvas = r->SG_Diapositiva;
        for (const int third : {1, 2}) {
            Hover(canvas);
            Click(r->Btn_InsertarTexto);
            const QPoint at(canvas->width() / 4, canvas->height() * third / 3 - canvas->height() / 6);
            Drag(canvas, at, canvas, at + QPoint(10, 8));
            r->Edit_TextObjeto->selectAll();
            QTest::keyClicks(r->Edit_TextObjeto, QStringLiteral("Texto %1").arg(third));
        }
        ASSERT_EQ(TextBoxes(r->SG_Diapositiva->Graph()).size(), 2u);
    }

    static std::vector<TGraphObject *> TextBoxes(TDiagramGraph &graph)
    {
        std::vector<TGraphObject *> boxes;
        for (TGraphObject *o : graph.Objects())
            if (o->Tag() == SlideObjectTag::TextBox)
                boxes.push_back(o);
        return boxes;
    }

    // The report in front on the slide, its `index`-th text box chosen.
    bool Choose(int index)
    {
        if (!r->isVisible())
            OpenReportFromDesk(name);
        if (!r->SG_Diapositiva->isVisible())
            Click(r->Btn_Informe_Diapo2);
        ClickNode(r->TV_Esquema, slideName);
        TDiagramGraph &graph = r->SG_Diapositiva->Graph();
        const std::vector<TGraphObject *> boxes = TextBoxes(graph);
        if (int(boxes.size()) <= index)
            return false;
        const QRect box = graph.GraphToClient(boxes[index]->GetBoundsRect());
        Click(r->SG_Diapositiva, Qt::LeftButton, {}, box.topLeft() + QPoint(box.width() / 2, 6));
        return graph.SelectedObjects().Count() == 1 && graph.SelectedObjects()[0] == boxes[index];
    }

    // The first text box's text in the slide's file on disk.
    QString Stored() const
    {
        TDiagramGraph stored;
        stored.LoadFromFile(slide);
        const std::vector<TGraphObject *> boxes = TextBoxes(stored);
        return boxes.empty() ? QStringLiteral("(no text box)") : boxes[0]->Text();
    }

    void Close()
    {
        Click(r->BtnFormMax);
        ASSERT_FALSE(r->isVisible());
    }
};

} // namespace

// A report slide's text box, typed in the slide designer's text field: the
// slide is saved when the report closes.
TEST(DISABLED_TextKeptAsShownDrawingChild, SlideText)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    SlideText s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Informe1 *r = s.r;
    const std::vector<FieldCase> fields = {
        AnyTextField({"text box",
                      [&s, r]() -> QWidget * {
                          if (!s.Choose(0))
                              return nullptr;
                          // The object's format panel opened, where the text field lies.
                          if (r->Btn_FormatoDlg->property("Tag").toInt() == 0)
                              Click(r->Btn_FormatoDlg);
                          Click(r->Edit_TextObjeto->viewport());
                          return r->focusWidget() == r->Edit_TextObjeto ? r->Edit_TextObjeto : nullptr;
                      },
                      [&s] { return s.Stored(); }}),
    };
    const std::vector<WayOut> ways = {
        {"another text box chosen, then the window closed",
         [&s] {
             EXPECT_TRUE(s.Choose(1));
             s.Close();
         }},
        {"a message box in between, then the window closed",
         [&s] {
             BoxInBetween();
             s.Close();
         }},
        {"the window closed", [&s] { s.Close(); }},
    };
    TryAll(fields, ways);
}

TEST(TextKeptAsShownDrawing, SlideText)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownDrawingChild.SlideText");
}
