#include "options/UnitOptions.h"

#include "app/LanguageTable.h"
#include "shell/UnitTransparent.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TForm_Options::TForm_Options(QWidget *parent)
    : DimmedDialog(parent)
{
    setObjectName(QStringLiteral("Form_Options"));
    setWindowTitle(QStringLiteral("Lumora"));
    auto *layout = new QVBoxLayout(this);
    TV_ExportClips = new QTreeWidget(this);
    TV_ExportClips->setObjectName(QStringLiteral("TV_ExportClips"));
    TV_ExportClips->setHeaderHidden(true);
    TV_ExportClips->hide();
    layout->addWidget(TV_ExportClips);
    // The option pages themselves come with the options window; until then
    // the window says so instead of showing an empty frame.
    Label_PaginasPendientes = new QLabel(LangText[1210], this);
    Label_PaginasPendientes->setObjectName(QStringLiteral("Label_PaginasPendientes"));
    Label_PaginasPendientes->setWordWrap(true);
    Label_PaginasPendientes->setMinimumWidth(320);
    layout->addWidget(Label_PaginasPendientes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnAceptarO"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TForm_Options::ShowOptionsMode(int mode)
{
    OptionsMode = mode;
    const bool exportPanel = mode == 11;
    TV_ExportClips->setVisible(exportPanel);
    Label_PaginasPendientes->setVisible(!exportPanel);
}

void TForm_Options::UpdateExportClipCounters()
{
    // The two counters (clips chosen for export now, clips kept pending) sit
    // on the export panel, which comes with the clip export queue; the tree
    // above already lists every pending job.
}
