#pragma once
// Spanish texts left on screen while another language is chosen: the texts
// of the Spanish table that the chosen language's table says otherwise, and
// the shown texts that are among them.
#include "app/LanguageTable.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// Texts of the `from` table that the chosen language's own table says
// otherwise: shown while that language is chosen, they are leftovers.
inline std::map<QString, int> TextsLeftFrom(int from, int language)
{
    LangTextArray left, other;
    ApplyLanguageTable(BuiltInLanguageTable(from), left);
    ApplyLanguageTable(BuiltInLanguageTable(language), other);
    const QRegularExpression textLine(QStringLiteral("^\\d{4}( |$)"));
    std::map<QString, int> out;
    for (const QString &line : BuiltInLanguageTable(from)) {
        if (!textLine.match(line).hasMatch())
            continue;
        const int n = line.left(4).toInt();
        const QString text = left[n].trimmed();
        if (!text.isEmpty() && left[n] != other[n])
            out.emplace(text, n);
    }
    return out;
}

inline std::map<QString, int> SpanishOnlyTexts(int language)
{
    return TextsLeftFrom(kSpanish, language);
}

// The texts of `what` that are Spanish texts of the tables, as "text (number)";
// a table text with "%1" stands for every text made from it.
inline QStringList Leftovers(const QStringList &texts, const std::map<QString, int> &spanishOnly)
{
    std::vector<std::pair<QRegularExpression, int>> made;
    const QRegularExpression slot(QStringLiteral("%\\d"));
    for (const auto &[text, n] : spanishOnly) {
        if (!text.contains(slot))
            continue;
        QStringList parts = text.split(slot);
        for (QString &part : parts)
            part = QRegularExpression::escape(part);
        made.emplace_back(QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*")))), n);
    }
    QStringList found;
    for (const QString &t : texts) {
        const auto it = spanishOnly.find(t.trimmed());
        if (it != spanishOnly.end()) {
            found << QStringLiteral("%1 (%2)").arg(t).arg(it->second);
            continue;
        }
        for (const auto &[pattern, n] : made)
            if (pattern.match(t.trimmed()).hasMatch())
                found << QStringLiteral("%1 (%2)").arg(t).arg(n);
    }
    return found;
}


// The window's title and hint, and the caption, hint and text of each of its
// controls that `take` accepts.
inline QStringList ControlTexts(QWidget *window, const std::function<bool(QWidget *)> &take)
{
    QStringList texts{window->windowTitle(), window->toolTip()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!take(w))
            continue;
        texts << w->toolTip();
        if (auto *menu = qobject_cast<QMenu *>(w))
            texts << menu->title();
        else if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            texts << e->text() << e->placeholderText();
        else if (auto *m = qobject_cast<QTextEdit *>(w))
            texts << m->toPlainText().split(u'\n');
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            texts << m->toPlainText().split(u'\n') << m->placeholderText();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
    }
    return texts;
}

// A video player's open-progress overlay belongs to the video component, which
// has no language texts: its caption and button are left out of the checks.
inline bool InVideoOpenProgress(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->objectName() == QLatin1String("OpenProgress"))
            return true;
    return false;
}
