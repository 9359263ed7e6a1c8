// Saving and loading a full variables file: 1,999 variables in five groups
// (roots with two levels of children), 500 of them with hot keys. Loading
// includes the five trees and the 500 hot-key badges the editor draws.
// Prints the median of several runs in milliseconds (target: under 100 each).
#include "../BenchTiming.h"
#include "pictures/ProceduralIcons.h"
#include "platform/RichTree.h"
#include "setup/VariableSet.h"

#include <QGuiApplication>
#include <QDir>
#include <cstdio>

namespace {
void FillFullSet(VariableSet &set)
{
    int ref = 0;
    const auto variable = [&](int group, int level) {
        ++ref;
        // One variable in four has a hot key, taken in turn from letters and
        // digits the variables file can hold.
        static const QString keys = [] {
            QString pool = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
            for (char16_t c = 0xC0; c <= 0xFF; ++c)
                pool += QChar(c);
            return pool;
        }();
        const QString key = (ref - 1) % 4 == 0 ? QString(keys.at(ref / 4 % keys.size())) : QString();
        set.Grid.SetRow(ref, {QString::number(ref), QString::number(group + 1), QStringLiteral("Variable %1").arg(ref),
                              "", QString::number(level), "", QString::number(30 + ref % 64), "10", "3",
                              "$Descripción de la variable$", "V" + QString::number(ref % 100), "7", key,
                              ref % 2 ? "clYellow" : "$00804020"});
        VariableNode n;
        n.Text = QStringLiteral("Variable %1").arg(ref);
        n.Ref = ref;
        n.Image = 30 + ref % 64;
        n.StateImage = key.isEmpty() ? -1 : ref;
        n.Bold = level == 0;
        return n;
    };
    for (int g = 0; g < kVariableGroups; ++g) {
        set.Groups[size_t(g)].Name = QStringLiteral("Grupo %1").arg(g + 1);
        set.Groups[size_t(g)].Description = "$Grupo$";
    }
    while (ref < 1999) {
        const int g = ref % kVariableGroups;
        VariableNode root = variable(g, 0);
        for (int c = 0; c < 3 && ref < 1999; ++c) {
            VariableNode child = variable(g, 1);
            for (int d = 0; d < 2 && ref < 1999; ++d)
                child.Children.push_back(variable(g, 2));
            root.Children.push_back(child);
        }
        set.Groups[size_t(g)].Roots.push_back(root);
    }
}

void AddNode(RichTreeModel &tree, RichTreeNode *parent, const VariableNode &v)
{
    RichTreeNode *node = tree.AddChild(parent, v.Text);
    node->SetData(v.Ref);
    node->SetImageIndex(v.Image);
    node->SetSelectedIndex(v.Image);
    node->SetStateIndex(v.StateImage);
    node->SetBold(v.Bold);
    for (const VariableNode &child : v.Children)
        AddNode(tree, node, child);
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    // A variables file is a data file: it lies in the data folder.
    BenchHome home;
    QGuiApplication app(argc, argv);
    QDir().mkpath(home.Data() + "Users/Var");
    const QString path = home.Data() + "Users/Var/Completo.var";
    VariableSet full;
    FillFullSet(full);

    const double save = MedianMs(9, [&] {
        QString error;
        if (!WriteVariablesFile(path, full, &error)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
            std::exit(1);
        }
    });
    int badges = 0;
    const double load = MedianMs(9, [&] {
        QStringList lines;
        QString error;
        if (!ReadVariablesFile(path, &lines, &error)) {
            std::fprintf(stderr, "read failed: %s\n", qPrintable(error));
            std::exit(1);
        }
        VariableSet set;
        set.Read(lines, 7);
        RichTreeModel trees[kVariableGroups];
        for (int g = 0; g < kVariableGroups; ++g) {
            trees[g].BeginUpdate();
            for (const VariableNode &root : set.Groups[size_t(g)].Roots)
                AddNode(trees[g], nullptr, root);
            trees[g].EndUpdate();
        }
        badges = 0;
        for (int r = 1; r < set.Grid.RowCount() && !set.Grid.Cell(VariableColumn::Ref, r).isEmpty(); ++r)
            if (!set.Grid.Cell(VariableColumn::HotKey, r).isEmpty()) {
                HotKeyBadge(set.Grid.Cell(VariableColumn::HotKey, r), Qt::yellow);
                ++badges;
            }
    });
    std::printf("save 1999 variables: %.1f ms\n", save);
    std::printf("load 1999 variables, %d badges: %.1f ms\n", badges, load);
    return 0;
}
