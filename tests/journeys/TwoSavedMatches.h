#pragma once
// Two saved analyses of the club, a week apart, each against a rival of its
// own, which the journeys load together; and what they read of the records.
#include "JourneySteps.h"

#include <QFileInfo>

namespace journey {

// The events of an analysis record on disk, one line each.
inline QStringList RecordEvents(const QString &record)
{
    QStringList lines;
    if (!ReadEncryptedTextFile(record, &lines))
        return {QStringLiteral("(unread)")};
    const int at = lines.indexOf(QStringLiteral("#EVENTOS REGISTRADOS#"));
    QStringList events;
    for (int i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'#'); ++i)
        if (!lines[i].section(u';', 0, 0).isEmpty()) // the empty line after the last event
            events << lines[i];
    return events;
}

// The first node under the current match's line of the event tree.
inline RichTreeNode *FirstEventOfTheShownMatch(TForm_Lumo *a)
{
    RichTreeModel *tree = a->TreeView_Eventos->Items();
    RichTreeNode *root = tree->FindByData(a->CurrentMatchRef().toLongLong(), 0, 0);
    return root && root->Count() > 0 ? root->Item(0) : nullptr;
}

inline void ClickTreeNode(TrcTreeView *tree, RichTreeNode *node)
{
    ASSERT_NE(node, nullptr);
    for (int attempt = 0; attempt < 2 && tree->Selected() != node; ++attempt) {
        const QPoint at = NodePoint(tree, node);
        ASSERT_GE(at.y(), 0) << node->Text().toStdString() << " is not shown";
        Click(tree->viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(tree->Selected(), node) << node->Text().toStdString();
}

// The club's two matches, a week apart, each against a rival of its own,
// analysed and saved with one pass each: the first at frame 600, the
// second at frame 700 (neither event holds the frame a loaded match opens
// on, so that nothing but the ways below chooses an event).
struct TwoSavedMatches {
    Club first, second;
    QByteArray firstBytes, secondBytes;
    TForm_Lumo *a = nullptr;

    TwoSavedMatches()
    {
        second.date = QStringLiteral("12/09/2026");
        second.rival = QStringLiteral("Rival Este");
        for (int n = 0; n < second.rivalSquad.size(); ++n)
            second.rivalSquad[n] = QStringLiteral("Este%1").arg(n + 1, 2, 10, QLatin1Char('0'));
    }

    void Make()
    {
        ClubWithNewAnalysis(first);
        a = Form_Lumo;
        ScriptedMessages boxes(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(TagPass(first, 600));
        ASSERT_EQ(Events(a).size(), 1);
        Click(a->Btn_AplicLumo_Guardar2);
        a->hide();
        AddRivalWithSquad(second);
        const QString video = NumberedMatchVideo();
        NewAnalysis(second, video, [&](TFormConfig *w) { WizardPages(w, second, video); });
        ASSERT_EVENTUALLY(a->isVisible() && Events(a).isEmpty(), 10000);
        ASSERT_NO_FATAL_FAILURE(TagPass(second, 700));
        ASSERT_EQ(Events(a).size(), 1);
        Click(a->Btn_AplicLumo_Guardar2);
        a->hide();
        firstBytes = ReadAll(first.Record());
        secondBytes = ReadAll(second.Record());
        ASSERT_EQ(RecordEvents(first.Record()).size(), 1) << RecordEvents(first.Record()).join(" / ").toStdString();
        ASSERT_EQ(RecordEvents(second.Record()).size(), 1) << RecordEvents(second.Record()).join(" / ").toStdString();
    }

    // A pass of the rival's number 9 at `frame`, by the hot key.
    void TagPass(const Club &club, int frame)
    {
        SeekMatch(a, frame);
        PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
        if (!a->Btn_TeclasRapidas->isChecked())
            Click(a->Btn_TeclasRapidas);
        Key(a->windowHandle(), Qt::Key_P);
    }

    // Both records as saved, both loaded together.
    void Load()
    {
        for (const auto &[club, bytes] : {std::pair{&first, &firstBytes}, std::pair{&second, &secondBytes}}) {
            QFile file(club->Record());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(*bytes), bytes->size());
        }
        LoadAnalysis(first, 2);
        ASSERT_EVENTUALLY(a->isVisible() && a->TreeView_Eventos->Items()->TopLevelCount() == 2, 10000);
        ASSERT_TRUE(WaitInFront(a));
    }

    // The match whose squads the team trees show.
    const Club *Shown() const
    {
        const RichTreeNode *rival = a->TreeView_Equipo2->Items()->GetFirstNode();
        if (!rival)
            return nullptr;
        return rival->Text() == first.rival ? &first : rival->Text() == second.rival ? &second : nullptr;
    }
    const Club *Other(const Club *shown) const { return shown == &first ? &second : &first; }
};

} // namespace journey
