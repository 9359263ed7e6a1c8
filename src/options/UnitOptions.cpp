#include "options/UnitOptions.h"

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
    layout->addWidget(TV_ExportClips);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnAceptarO"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TForm_Options::ShowOptionsMode(int mode)
{
    OptionsMode = mode;
}

void TForm_Options::UpdateExportClipCounters()
{
}
