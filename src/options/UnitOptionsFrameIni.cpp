// The clip editor's initial-frame tab: how long the in frame stands frozen
// before the clip, and the tools that draw up to five elements on it with
// the mouse (the element being drawn shows as a dotted outline).
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/InitialFrameDrawings.h"
#include "platform/FileDialogs.h"
#include "platform/video/TVideoEngine.h"

#include <QDoubleSpinBox>
#include <QPainter>
#include <QToolButton>

using namespace OptionsParts;

namespace {
// Drawings take table rows 0 to 4; the mouse press refuses a sixth and recolouring ignores rows
// outside this range.
constexpr int kMaxDrawings = 5;

// The mouse preview asks this after it has dealt with 50, so there it selects 40, 60, 61 and 70,
// the tools outlined as an ellipse.
bool IsDrawingTool(int tool)
{
    return tool == 40 || tool == 50 || tool == 60 || tool == 61 || tool == 70;
}
} // namespace

// Wires the tab's controls and the preview's mouse signals to their handlers. Press, move and
// release form one sequence: the press reserves a table row, the move extends the outline and the
// release completes the row.
void TForm_Options::BuildFrameIniEditing()
{
    connect(FlatSpinEdit_SegFrameIni, &QDoubleSpinBox::valueChanged, this,
            &TForm_Options::FlatSpinEdit_SegFrameIniChange);
    connect(Btn_MoveToFrameINI, &QToolButton::clicked, this, &TForm_Options::Btn_MoveToFrameINIClick);
    connect(Btn_Cursor, &QToolButton::clicked, this, &TForm_Options::Btn_CursorClick);
    // The five tools share one handler, which tells them apart by the button passed in and reads
    // the tool number from its Tag.
    for (QToolButton *tool : {Btn_Elipse, Btn_Corchetes, Btn_Focus60, Btn_Focus61, Btn_Oscurecer})
        connect(tool, &QToolButton::clicked, this, [this, tool] { Btn_CorchetesClick(tool); });
    connect(Btn_Texto, &QToolButton::clicked, this, [this] {
        // Text on the frozen frame is the multi-clip editor's.
        Btn_Texto->setChecked(false);
        Btn_MultiClipClick();
    });
    connect(Btn2_Color1DibujoPT, &QToolButton::clicked, this, &TForm_Options::Btn2_Color1DibujoPTClick);
    Btn2_Color2DibujoPT->installEventFilter(this);
    connect(Btn_BorrarTodosDibujosFI, &QToolButton::clicked, this, &TForm_Options::Btn_BorrarTodosDibujosFIClick);
    connect(VG_ConfigMarcaAgua, &TVideoEngine::OnMouseDown_Video, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { VG_ConfigMarcaAguaMouseDown_Video(b, x, y); });
    connect(VG_ConfigMarcaAgua, &TVideoEngine::OnMouseMove_Video, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { VG_ConfigMarcaAguaMouseMove(x, y); });
    connect(VG_ConfigMarcaAgua, &TVideoEngine::OnMouseUp_Video, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { VG_ConfigMarcaAguaMouseUp_Video(x, y); });
    // The element being drawn stays above the frozen frame, which is itself an overlay.
    VG_ConfigMarcaAgua->Player()->SetOverlayDrawHook(
        [this](QImage &picture, int64_t) { VG_ConfigMarcaAguaFrameBitmap(picture); });
}

// ---------------------------------------------------------------- the frozen frame's length

void TForm_Options::FlatSpinEdit_SegFrameIniChange(double seconds)
{
    const double rate = VG_ConfigMarcaAgua->PlayerFrameRate();
    const qint64 in = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    // The length is kept in frames from here on: 2 seconds at 25 frames per second give 50.
    InitialFrameFrames = int(TrimNearest(rate * seconds));
    const bool wasOn = ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, -1) >= 1;
    // Captures when the frozen frame is first switched on, and again whenever the length is 0.1
    // second. The comparison has a tolerance because 0.1 has no exact binary value.
    if (seconds > 0 && (!wasOn || qAbs(seconds - 0.1) < 1e-9)) {
        // The frame is switched on before it is captured, so the capture's
        // completion finds it on and puts the in frame into slot 5.
        SetRecordLine(ClipLine::InitialFrameOn, QStringLiteral("1"));
        VG_ConfigMarcaAgua->SetPlayerFramePosition(in);
        VG_ConfigMarcaAgua->Player()->CaptureFrameTo(fc_TBitmap);
    }
    // Shortening the frozen part can leave the preview in front of its start. With the in frame at
    // 100 and 50 frozen frames, a position below 50 moves to 51.
    if (VG_ConfigMarcaAgua->PlayerFramePosition() < in - InitialFrameFrames && seconds > 0.1)
        VG_ConfigMarcaAgua->SetPlayerFramePosition(in - InitialFrameFrames + 1);
    SetRecordLine(ClipLine::InitialFrameLength, QString::number(InitialFrameFrames));
    ShowInitialFrameLength();
    // The trim bar begins before the recorded in frame, with cover and frozen frames in front of
    // it: in frame 500, 75 cover frames and 50 frozen ones give 375. The record's own in frame is
    // not changed.
    ClipInFrame = in - CoverFrames - InitialFrameFrames;
    DrawClipEditorTrimBar(false, ClipInFrame, ClipOutFrame);
    // Read again because the seeks above may have moved the preview.
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    DrawClipEditorPlayPosition(p);
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, p);
    UpdateCoverJumpButtons();
}

// Does nothing while the button is hidden, the frame rate is 1 or less, or the in frame is not
// positive. Otherwise it shows the frozen frame and drops the current tool.
void TForm_Options::Btn_MoveToFrameINIClick()
{
    const qint64 in = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    if (Btn_MoveToFrameINI->isHidden() || VG_ConfigMarcaAgua->PlayerFrameRate() <= 1 || in <= 0)
        return;
    ShowLastFrozenFrame();
    ResetDrawingTools(2);
}

void TForm_Options::ShowLastFrozenFrame()
{
    const qint64 in = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    // The frozen frames lie directly before the in frame, so with an in frame of 100 the last one
    // is 99. Without frozen frames the preview goes to the in frame itself.
    VG_ConfigMarcaAgua->SetPlayerFramePosition(InitialFrameFrames < 1 ? in : in - 1);
    VG_ConfigMarcaAgua->PausePlayer();
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    // The overlays, play mark and jump buttons all depend on the position, so they are updated
    // after the seek and the pause.
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, p);
    DrawClipEditorPlayPosition(p);
    UpdateCoverJumpButtons();
}

// ---------------------------------------------------------------- tools and colours

void TForm_Options::Btn_CorchetesClick(QToolButton *tool)
{
    // No drawing without a frozen frame.
    if (InitialFrameFrames <= 0) {
        ResetDrawingTools(2);
        return;
    }
    // The click has already toggled the button, so this is the new state: false means the user
    // switched the tool off.
    const bool pressed = tool->isChecked();
    // Selecting and drawing exclude each other, so a drawing tool releases the cursor button.
    ShowPressed(Btn_Cursor, false, ImageList_Btn22, 25);
    if (!pressed) {
        DrawingTool = -1;
        ResetDrawingTools(1);
        VG_ConfigMarcaAgua->unsetCursor();
        return;
    }
    // The reset comes before the tool number and the pressed look are set, so that both outlast
    // it.
    ResetDrawingTools(1);
    tool->raise();
    DrawingTool = TagOf(tool);
    ShowPressed(tool, true, ImageList_Btn22, tool->property("UpGlyph").toInt());
    // Tools 60 and 61 show two colour buttons, the others one.
    ShowDrawingColours(DrawingTool == 60 || DrawingTool == 61 ? 2 : 1);
    // A spotlight or a mask always stands alone.
    const int first = HG_TablaXY.Cell(1, 0).trimmed().toInt();
    // The earlier drawings go as soon as the tool is chosen, before anything new is drawn. An
    // empty first cell converts to 0 and so matches neither 60 nor 70.
    if (DrawingTool == 60 || DrawingTool == 70 || first == 60 || first == 70)
        Btn_BorrarTodosDibujosFIClick();
}

// Switches selection mode on or off. It needs a frozen frame: without one the button is shown
// released even though the click checked it.
void TForm_Options::Btn_CursorClick()
{
    const bool pressed = Btn_Cursor->isChecked();
    DrawingTool = -1;
    ResetDrawingTools(2);
    ShowDrawingColours(-1);
    const bool on = pressed && InitialFrameFrames > 0;
    ShowPressed(Btn_Cursor, on, ImageList_Btn22, 25);
    // Tool 1 means selecting: VG_ConfigMarcaAguaMouseDown_Video then highlights the drawing under
    // the pointer instead of starting a new one.
    DrawingTool = on ? 1 : -1;
    // Leaving selection mode also takes the selection frame off the preview, which keeps
    // RecolourSelectedDrawing from changing an element that is no longer marked.
    if (!on) {
        VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    }
}

// The colour passed in is the dialog's starting value and is overwritten only when the user
// accepts, in which case the result is true.
bool TForm_Options::ChooseClipColour(QColor &colour)
{
    // ModalBoxOpen is 1 while the dialog runs and then gets its former value back rather than 0,
    // so an outer modal box that had set it stays marked as open.
    const int before = Form_Lumo ? TForm_Lumo::ModalBoxOpen : 0;
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 1;
    ColorDialog dialog(QStringLiteral("ColorDialog_Config"), this);
    dialog.Color = colour;
    const bool chosen = dialog.Execute(this);
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = before;
    if (chosen)
        colour = dialog.Color;
    return chosen;
}

void TForm_Options::RecolourSelectedDrawing(int column, const QColor &colour)
{
    // The element under the selection frame takes the colour too.
    const int row = SelectedDrawingRow;
    // Needs a visible selection frame, a row from 0 to 4 and a colour already in that cell;
    // otherwise the new colour serves later drawings alone.
    if (!VG_ConfigMarcaAgua->Player()->ImageOverlayEnabled(ClipSlot::Selection) || row < 0 || row >= kMaxDrawings
        || HG_TablaXY.Cell(column, row).isEmpty())
        return;
    // The drawings are rendered from the table, so the cell must be written before the render, and
    // the render done before the refresh.
    HG_TablaXY.SetCell(column, row, QColorToText(colour));
    RenderInitialFrameDrawings(VG_ConfigMarcaAgua);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

void TForm_Options::Btn2_Color1DibujoPTClick()
{
    // Tool 70 has no colour to choose. Tool 1 does pass the checks below, which is how a selected
    // element gets recoloured.
    if (DrawingTool == 70)
        return;
    if (InitialFrameFrames < 1) {
        ResetDrawingTools(2);
        return;
    }
    if (DrawingTool <= 0)
        return;
    // The dialog works on a copy, so cancelling leaves DrawColour1 as it was.
    QColor colour = DrawColour1;
    if (!ChooseClipColour(colour))
        return;
    DrawColour1 = colour;
    // Keeps as many colour buttons on show as before: one if the second is hidden, two otherwise.
    ShowDrawingColours(Btn2_Color2DibujoPT->isHidden() ? 1 : 2);
    RecolourSelectedDrawing(DrawingColumn::Color1, colour);
}

void TForm_Options::Btn2_Color2DibujoPTMouseDown(Qt::MouseButton button)
{
    // A press with another button opens no dialog and just repaints the button in the sub-panel
    // colour.
    if (button != Qt::LeftButton) {
        Btn2_Color2DibujoPT->setStyleSheet(
            QStringLiteral("QToolButton{background:%1; border:1px solid #959595;}").arg(kClipSubPanelColour.name()));
        return;
    }
    QColor colour = DrawColour2;
    if (!ChooseClipColour(colour))
        return;
    DrawColour2 = colour;
    ShowDrawingColours(2);
    RecolourSelectedDrawing(DrawingColumn::Color2, colour);
}

// ---------------------------------------------------------------- drawing with the mouse

void TForm_Options::VG_ConfigMarcaAguaMouseDown_Video(Qt::MouseButton button, int x, int y)
{
    // The release resets the tools before the view reports its click: the
    // click must still know that this press drew or selected.
    m_pressWithTool = DrawingTool > 0;
    // Selection comes before the left-button test, so in this mode any mouse button selects.
    if (DrawingTool == 1) {
        HighlightOverlayAt(ClipSlot::Drawings, x, y);
        return;
    }
    if (button != Qt::LeftButton || DrawingTool <= 1)
        return;
    // Start and end begin at the same point, so the outline cannot show the extent of the previous
    // drawing.
    DrawStartX = x;
    DrawStartY = y;
    DrawEndX = x;
    DrawEndY = y;
    // Finds the first row without a kind. After three drawings in rows 0 to 2 the new one takes
    // row 3; with five present the search passes row 4 and the limit below refuses it. The bound
    // of 10 ends the search in any case.
    int row = 0;
    while (row <= 10 && !HG_TablaXY.Cell(DrawingColumn::Kind, row).trimmed().isEmpty())
        ++row;
    HG_TablaXY.SetCurrentRow(qMin(row, HG_TablaXY.RowCount() - 1));
    if (row >= kMaxDrawings) {
        ShowOptionsMessage(MsgIcon::Information,
                           LangText[8635],
                           LangText[1004]);
        ResetDrawingTools(2);
        return;
    }
    // The press stores kind, start point and both colours, whichever tool is used; the end point
    // follows at the release.
    HG_TablaXY.SetCell(DrawingColumn::Kind, row, QString::number(DrawingTool));
    HG_TablaXY.SetCell(DrawingColumn::X1, row, QString::number(x));
    HG_TablaXY.SetCell(DrawingColumn::Y1, row, QString::number(y));
    HG_TablaXY.SetCell(DrawingColumn::Color1, row, QColorToText(DrawColour1));
    HG_TablaXY.SetCell(DrawingColumn::Color2, row, QColorToText(DrawColour2));
    // Ties the release to this press. It is -1 between drawings, so a release without a started
    // row writes nothing.
    m_drawingRow = row;
}

void TForm_Options::VG_ConfigMarcaAguaMouseMove(int x, int y)
{
    VG_ConfigMarcaAguaMouseMove_Video();
    // The table is left alone during the drag; the refresh makes the overlay hook paint the
    // outline at the new end point.
    if (DrawingArmed && DrawingTool > 1) {
        DrawEndX = x;
        DrawEndY = y;
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    }
}

void TForm_Options::VG_ConfigMarcaAguaMouseUp_Video(int x, int y)
{
    // Disarmed first, so repaints triggered further down no longer include the dotted outline.
    DrawingArmed = false;
    // Worked out before the row is cleared and the tools are reset, because both steps change what
    // it depends on.
    const bool drawn = DrawingTool > 1 && m_drawingRow >= 0;
    if (drawn) {
        DrawEndX = x;
        DrawEndY = y;
        // The end point is stored as released, not sorted against the start, so after a drag to
        // the left X2 is smaller than X1. The render that follows needs both cells.
        HG_TablaXY.SetCell(DrawingColumn::X2, m_drawingRow, QString::number(x));
        HG_TablaXY.SetCell(DrawingColumn::Y2, m_drawingRow, QString::number(y));
        RenderInitialFrameDrawings(VG_ConfigMarcaAgua);
    }
    m_drawingRow = -1;
    // One element per tool choice.
    ResetDrawingTools(2);
    // Drawn on the in frame itself, the element belongs to the frozen frame
    // before it, which alone shows the drawings: the preview goes there.
    if (drawn && InitialFrameFrames > 0
        && VG_ConfigMarcaAgua->PlayerFramePosition() >= ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1))
        ShowLastFrozenFrame();
    // The position is asked for again, as ShowLastFrozenFrame may just have moved it.
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

void TForm_Options::VG_ConfigMarcaAguaFrameBitmap(QImage &picture)
{
    // Paints only during an armed drag with the tab visible. A start point of 0, 0 counts as not
    // set, so a drag from that exact corner shows no outline.
    if (DrawingTool == 0 || !DrawingArmed || !Panel_Op_FrameIni->isVisible() || (DrawStartX == 0 && DrawStartY == 0))
        return;
    QPainter p(&picture);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // QPainter's outline runs one pixel past a QRect's right and bottom.
    const QRect box =
        QRect(QPoint(DrawStartX, DrawStartY), QPoint(DrawEndX, DrawEndY)).normalized().adjusted(0, 0, -1, -1);
    // A drag from (100, 50) to (200, 150) gives a 101 pixel wide QRect, cut to 100 above; its
    // outline then ends exactly on the released point. Tools in neither branch, such as 1, draw
    // nothing.
    if (DrawingTool == 50 || DrawingTool == 80)
        p.drawRect(box);
    else if (IsDrawingTool(DrawingTool))
        p.drawEllipse(box);
}
