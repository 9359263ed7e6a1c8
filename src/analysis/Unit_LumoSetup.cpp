// The analysis window's set-up bridge: it fills the set-up window before that
// window shows.
#include "analysis/Unit_Lumo.h"

#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "setup/UnitConfig.h"
#include "app/ProgramState.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "platform/ClickLabel.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>

namespace {
// The call-up trees are rebuilt without repainting, and repaint again on
// every way out.
class TreeUpdateBracket
{
public:
    explicit TreeUpdateBracket(std::initializer_list<QTreeWidget *> trees) : m_trees(trees)
    {
        for (QTreeWidget *t : m_trees)
            t->setUpdatesEnabled(false);
    }
    ~TreeUpdateBracket()
    {
        for (QTreeWidget *t : m_trees)
            t->setUpdatesEnabled(true);
    }

private:
    std::vector<QTreeWidget *> m_trees;
};

// One side's call-up tree of a new analysis: the team's root and `count`
// numbered placeholder players, the first `starters` of them on the pitch.
void FillPlaceholderCallUp(QTreeWidget *tree, const QString &team, int side, int count, int starters)
{
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {team});
    SetItemImages(root, side + 1, side + 1);
    for (int n = 1; n <= count; ++n) {
        auto *player = new QTreeWidgetItem(root, {QStringLiteral("[%1] %2 %1").arg(n).arg(LangText[9032])});
        if (starters > 0)
            SetItemImages(player, n <= starters ? 152 : 153, 154 + side);
    }
    tree->expandAll();
    SetItemBold(root, true);
}
} // namespace

void TForm_Lumo::PrepareAnalysisSetup()
{
    TFormConfig *setup = FormConfig;
    if (!setup)
        return;
    TreeUpdateBracket bracket{setup->TreeView_EquipoA, setup->TreeView_EquipoB};
    if (Program().IsNewAnalysis != 1) {
        PrepareAnalysisSetupEdit();
        return;
    }

    if (Form_Datos) {
        // The open analysis keeps its matches unless the new one is finished.
        setup->KeepOpenMatchesForCancel();
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        matches.Clear(1);
        matches.SetCurrentRow(0);
        matches.SetCell(23, 0, QStringLiteral("clBlue"));
        matches.SetCell(24, 0, QStringLiteral("$0000CE00"));
    }
    setup->EditFecha->setText(FormatDate(QDate::currentDate()));
    setup->EditHora->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    setup->PeriodMarks.fill(0);
    setup->SecondReferences.fill(0);
    setup->Btn_RecAlineacion->show();
    const QString home = setup->Label_EquipoLocal->text();
    const QString away = setup->Label_EquipoVisitante->text();
    FillPlaceholderCallUp(setup->TreeView_EquipoA, home.isEmpty() ? LangText[9030] + QStringLiteral(" A") : home, 0,
                          Program().CallUpLimit, Program().StartersTeamA);
    FillPlaceholderCallUp(setup->TreeView_EquipoB, away.isEmpty() ? LangText[9030] + QStringLiteral(" B") : away, 1,
                          Program().CallUpLimit, Program().StartersTeamB);
}
