// comments_load_bench: a technical-comments panel of 1,000 to 100,000
// categories (top-level ones with subcategories two deep) and as many
// comments with a rating each, opened as the comments window opens one: the
// category tree, then the first category's comment tree; and the comment tree
// of a category that holds them all. Beside it, the peer: only cutting the
// same lines into their fields. Each line prints the time, the time per
// category and the growth over the line before.
#include "LoadGrowth.h"

#include "comments/ComenTecCatalogue.h"
#include "comments/ComenTecPanelFile.h"
#include "formats/RecordCodecs.h"

#include <QCoreApplication>

using namespace ComenTec;

namespace {
QStringList Panel(int count)
{
    QStringList lines{QStringLiteral("01/03/2026")};
    for (int i = 1; i <= 9; ++i)
        lines.append(QString());
    lines.append(kCategoriesTag);
    int top = 0, sub = 0;
    for (int id = 1; id <= count; ++id) {
        const int place = (id - 1) % 5;
        if (place == 0)
            top = id;
        if (place == 1 || place == 3)
            sub = id;
        const int level = place == 0 ? 0 : (place == 1 || place == 3) ? 1 : 2;
        const int parent = level == 1 ? top : sub;
        lines.append(ComenTecCategoryLine(id, level, parent, QStringLiteral("Categoría %1").arg(id),
                                          QStringLiteral("clBlack"), level == 0));
    }
    lines.append(kCommentsTag);
    // Every comment in category 1, a rating under each: the tree of one
    // category holds them all.
    for (int id = 1; id <= count; id += 2) {
        lines.append(ComenTecCommentLine({QString::number(id), "0", "", QStringLiteral("Comentario %1").arg(id),
                                          "clBlack", "", "1", "13", "13", "4"}));
        lines.append(ComenTecCommentLine({QString::number(id + 1), "1", QString::number(id),
                                          QStringLiteral("Valoración %1").arg(id), "clBlack", "", "1", "11", "11",
                                          "4"}));
    }
    lines << kUserOptionsTag << kObservationsTag;
    return lines;
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    std::printf("Comment panel loads (median of 3 runs):\n");
    LoadGrowth growth;
    for (int n : BenchSizes({1000, 10000, 100000})) {
        const QStringList lines = Panel(n);
        int shown = 0;
        growth.Run("categories + a category's comments", n, lines, [&] {
            RichTreeModel categories, comments;
            ComenTecCatalogue catalogue(&categories, &comments);
            catalogue.LoadLines(lines);
            shown = categories.Count() + comments.Count();
        });
        if (shown != 2 * n) {
            std::printf("  (%d nodes shown for %d categories and %d entries!)\n", shown, n, n);
            return 1;
        }
    }
    return 0;
}
