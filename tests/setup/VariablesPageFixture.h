#pragma once
// The variables page offscreen: a program folder with the shared and the
// user's variables folders, a sample set, the window in a chosen mode.
#include "EncipheredFixtures.h"
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "formats/DataFiles.h"
#include "platform/Cp1252.h"
#include "platform/TrcTreeView.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace variables_page {
// Two variables of group 1 (a parent and its child) and one of group 2 with
// hot key "Q".
inline QStringList SampleText(const QString &groupName = "Ataque")
{
    return {"#VARIABLES/CATEGORIAS#",
            "::GRUPO1::" + groupName + ";$Jugadas$",
            "Pase;0;0;0;31;10;3;$$;PAS;0;;clWhite;",
            "Pase largo;1;1;0;32;8;2;$Más de 30 m$;PL;0;;clWhite;",
            "::GRUPO2::Defensa;",
            "Robo;0;0;0;40;;;$$;ROB;0;Q;clYellow;",
            "::GRUPO3::;", "::GRUPO4::;", "::GRUPO5::;"};
}

class VariablesPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.ok);
        Program().DataRoot = home.Path() + "DATA/";
        Program().CurrentUserName = "Ana";
        Program().ShowHotKeysOption = 0;
        shared = Program().DataRoot + "Users/Var/";
        own = Program().DataRoot + "Users/Ana/";
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(QDir().mkpath(own));
    }
    void TearDown() override
    {
        Program().CurrentUserName.clear();
        Program().ShowHotKeysOption = 0;
        if (Form_Lumo)
            Form_Lumo->ModalBoxOpen = 0;
    }

    static void Write(const QString &path, const QStringList &lines)
    {
        ASSERT_TRUE(WriteEnciphered(path, lines));
    }
    // A file the user keeps outside the data folder (one they pick to read
    // from): enciphered the same way, written where no data file may be.
    static void WriteOutside(const QString &path, const QStringList &lines)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncryptBytes(JoinCrLf(lines), DataFilePassword()));
    }
    static QStringList Read(const QString &path)
    {
        QStringList lines;
        QString error;
        EXPECT_TRUE(ReadVariablesFile(path, &lines, &error)) << error.toStdString();
        return lines;
    }

    std::unique_ptr<TFormConfig> Open(int mode = 8)
    {
        Program().ConfigMode = mode;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // Selects a variable of the current group by its name.
    static RichTreeNode *Select(TFormConfig *w, int group, const QString &name)
    {
        w->BtnVariables[size_t(group)]->click();
        for (RichTreeNode *node : w->GroupTree(group)->Items()->Nodes())
            if (node->Text() == name) {
                w->GroupTree(group)->SetSelected(node);
                return node;
            }
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    static QImage Badge(int row)
    {
        return Pictures().ImageList_TeclasRapidas.Get(row).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    static void TypeHotKey(TFormConfig *w, const QString &key)
    {
        w->Edit_TeclaRapidaVar->setText(key);
        w->Edit_TeclaRapidaVarKeyUp();
    }

    TempProgramFolder home;
    Started app;
    QString shared, own;
};
} // namespace variables_page
