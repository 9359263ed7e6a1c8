#pragma once
// Building blocks shared by the files of the teams dialog (one file per page
// or job of TFormSujetos); nothing outside the dialog includes this.
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/TextTable.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

#include <exception>

namespace SujetosParts {
inline constexpr int kHeaderHeight = 40;
inline constexpr int kMargin = 10;
// An access key is typed with at most this many characters.
inline constexpr int kAccessKeyLength = 10;

// What a new profile, team or season name may not hold: a leading dot (a
// hidden folder, or one that leads out of its own) and these characters;
// they are refused with the reason.
inline constexpr char kNameRefused[] = "#$%&/\\()!*\u00e7^:;\u00a1?\u00bf<>\"|";

// What the rival page's tables call the new rival until it is named: no
// folder and no typed name can be this ("|" is no part of a name), so a
// rival kept under the placeholder's own words stays another team, with its
// own squad.
inline const QString kUnnamedRivalKey = QStringLiteral("|unnamed rival|");

template <class W>
inline W *Make(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *f = Make<QFrame>(parent, name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid #c8c8c8;}").arg(QLatin1String(name)));
    return f;
}

inline QLabel *MakeTitle(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = Make<QLabel>(parent, name);
    l->setText(text);
    l->setStyleSheet(QStringLiteral("background:#5a5a5a; color:white; padding-left:4px;"));
    return l;
}

inline QToolButton *MakeSmallButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = Make<QToolButton>(parent, name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // Pressed, it takes the focus before it acts: a field being typed in is
    // left first, and what was typed is stored where it belongs ("+" and
    // "-" change the entry the page shows).
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// A "+" or "-" on a dark title bar: its sign stays white on the bar's own
// grey, lighter under the pointer and darker while pressed, never on the
// light raised face a plain button shows there (white on white).
inline QToolButton *MakeTitleButton(QWidget *parent, const char *name, const QString &text, bool bold = false)
{
    QToolButton *b = MakeSmallButton(parent, name, text);
    b->setStyleSheet(QStringLiteral("QToolButton{color:white; border:none; background:transparent;%1}"
                                    "QToolButton:hover{background:#707070;}"
                                    "QToolButton:pressed{background:#454545;}"
                                    "QToolButton:disabled{color:#9a9a9a;}")
                         .arg(bold ? QStringLiteral(" font-weight:bold;") : QString()));
    return b;
}

// A field's background, given to the field alone. A box's list draws its
// rows as a list does, the chosen one in the selection's colours: drawn as
// menu entries of a styled box, it would show white on white.
inline void PaintField(QWidget *field, const QString &colour)
{
    if (auto *box = qobject_cast<QComboBox *>(field); box && !qobject_cast<QStyledItemDelegate *>(box->itemDelegate()))
        box->setItemDelegate(new QStyledItemDelegate(box));
    field->setStyleSheet(
        QStringLiteral("%1{background:%2;}").arg(QLatin1String(field->metaObject()->className()), colour));
}

// The label-and-box parts of a choice panel: its title "MiniPanel2_" + what,
// the label "LabelMiniPanel_" + what, the box "FCB_" + what and the
// new-name field (the caller names the last two where they differ).
inline void MakeNameChoice(QFrame *panel, const char *what, QLabel **title, ClickLabel **label, QComboBox **box,
                    QLineEdit **field)
{
    const QByteArray w(what);
    *title = MakeTitle(panel, ("MiniPanel2_" + w).constData());
    *label = Make<ClickLabel>(panel, ("LabelMiniPanel_" + w).constData());
    *box = Make<QComboBox>(panel, ("FCB_" + w).constData());
    *field = Make<QLineEdit>(panel, ("Edit_Nuevo_" + w).constData());
}

inline void CopyTable(TextTable &to, const TextTable &from)
{
    to.Restore(from.Save());
    to.SetCurrentRow(0);
}

inline void WarnTeamSeasonChoice(const QString &code, const std::exception &e)
{
    WriteLog(QStringLiteral("Exception: ") + code + u' ' + QString::fromLocal8Bit(e.what()));
    ShowMessage(MsgIcon::Warning, LangText[9518], LangText[1004]);
}

// The fixture page's header: "dd  month  yyyy".
inline QString FixtureHeaderText(const QDate &date)
{
    return QStringLiteral("%1  %2  %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(LangText[500 + date.month()])
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

inline QString Quoted(const QString &s)
{
    return u'"' + s + u'"';
}

} // namespace SujetosParts
