// The diagram stream byte for byte: example records and files, round trips of
// every object kind, string and colour encodings, and the entries a stream
// may hold beside the ones written (design positions, link kinds by name).
#include "CanvasTestSupport.h"
#include "formats/ColorNames.h"
#include "canvas/GraphStream.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
// count is not derived from records, so the caller must pass the number of records it joined:
// three copies of a three-object group need 9.
QByteArray FileOf(const QByteArray &records, int count)
{
    QByteArray out("0.GS");
    GraphByteWriter w(out);
    w.Int32(count);
    return out + records;
}

// One record written by hand: class name, then the entries the callback adds.
QByteArray Record(const char *className, const std::function<void(GraphByteWriter &)> &entries)
{
    QByteArray out;
    GraphByteWriter w(out);
    // The stored length counts the closing zero: TEllipticNode has 13 characters, so 14 is
    // written. QByteArray(className) leaves that zero out, which is why it follows as a byte of
    // its own.
    w.Int32(qint32(qstrlen(className) + 1));
    w.Raw(QByteArray(className));
    w.Byte(0);
    w.BeginComponent();
    entries(w);
    w.EndComponent();
    return out;
}

// The value-type byte that follows an entry name in written bytes.
int TypeAfter(const QByteArray &bytes, const QByteArray &name)
{
    // The length byte in front of the name is part of the search key, so a longer entry name that
    // merely contains this one does not match. Only the first occurrence is looked at, so in a
    // stream of several objects the answer belongs to the first one holding the entry.
    const QByteArray key = char(name.size()) + name;
    const qsizetype at = bytes.indexOf(key);
    // The cast to quint8 keeps a found type in 0 to 255, so -1 can only mean that the entry is
    // absent. The colour test uses this to show that a default was left out.
    return at < 0 ? -1 : quint8(bytes[at + key.size()]);
}
} // namespace

TEST(GraphStream, ANewNodeIsWrittenByteForByte)
{
    TDiagramGraph g;
    TGraphNode *n = g.InsertNode({10, 20, 110, 70});
    ASSERT_TRUE(n);
    EXPECT_EQ(n->ID(), 1u);
    // WriteObjects puts four bytes ahead of the records; mid(4) drops them, since the fixture
    // holds a bare record.
    EXPECT_EQ(g.WriteObjects(g.Objects()).mid(4), Fixture("node_example.rec"));
}

TEST(GraphStream, AFileOfANodeAndALinkReadsWithTheLinksEndsBound)
{
    TDiagramGraph g;
    g.InsertNode({0, 0, 40, 40}); // replaced by the load
    int changes = 0;
    // Attached after InsertNode, so only the load is counted: replacing the old node and reading
    // two objects must raise one change in all.
    g.OnGraphChange = [&](TDiagramGraph &) { ++changes; };
    const QByteArray file = Fixture("two_objects.dps");
    g.LoadFromBytes(file);

    ASSERT_EQ(g.Objects().Count(), 2);
    auto *node = dynamic_cast<TRectangularNode *>(g.Objects()[0]);
    auto *link = dynamic_cast<TGraphLink *>(g.Objects()[1]);
    ASSERT_TRUE(node && link);
    EXPECT_EQ(node->GetBoundsRect(), (GraphRect{10, 20, 110, 70}));
    // The link keeps its stored ID 3 although no object took 2; IDs need not be consecutive.
    EXPECT_EQ(link->ID(), 3u);
    EXPECT_EQ(link->Source(), node);
    EXPECT_EQ(link->Target(), nullptr); // ID 2 names no object
    EXPECT_EQ(link->PointList(), (QVector<QPoint>{{50, 45}, {200, 45}}));
    EXPECT_TRUE(node->LinkOutputs().Contains(link));
    EXPECT_FALSE(g.Modified());
    EXPECT_EQ(changes, 1);

    // Written back, the free end carries no target.
    QByteArray expected = file;
    // The 11 bytes removed are the length byte, the 8 characters of G.Target, the value type and
    // the value 2. The explicit size must match the literal, and the rest of the file has to come
    // back unchanged.
    expected.replace(QByteArray("\x08G.Target\x02\x02", 11), QByteArray());
    EXPECT_EQ(g.SaveToBytes(), expected);
}

TEST(GraphStream, ALinkRecordRoundTripsWhenBothEndsExist)
{
    TDiagramGraph g;
    g.InsertNode({10, 20, 110, 70});
    g.InsertNode({300, 20, 400, 70});
    const QByteArray nodes = g.WriteObjects(g.Objects()).mid(4);
    // The link fixture refers to its ends by ID, so it depends on the two inserted nodes having
    // received 1 and 2, in that order. FileOf supplies the new count of 3.
    const QByteArray file = FileOf(nodes + Fixture("link_example.rec"), 3);

    TDiagramGraph h;
    h.LoadFromBytes(file);
    auto *link = dynamic_cast<TGraphLink *>(h.Objects()[2]);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Source(), h.FindObjectByID(1));
    EXPECT_EQ(link->Target(), h.FindObjectByID(2));
    // Binding the ends on reading keeps the stored points.
    EXPECT_EQ(h.SaveToBytes(), file);
}

TEST(GraphStream, RepeatedIdsInAStreamBecomeUnique)
{
    const QByteArray node = Fixture("node_example.rec");
    TDiagramGraph g;
    g.LoadFromBytes(FileOf(node + node + node, 3));
    QSet<quint32> ids;
    for (const TGraphObject *o : g.Objects())
        ids.insert(o->ID());
    EXPECT_EQ(ids.size(), 3);
    // A second load and save must give the same bytes: once the IDs are unique, reading does not
    // renumber them again.
    const QByteArray saved = g.SaveToBytes();
    TDiagramGraph h;
    h.LoadFromBytes(saved);
    EXPECT_EQ(h.SaveToBytes(), saved);

    // Two nodes and a link between them, three times over with the same
    // IDs: the links keep following the renumbered nodes, and freeing a node
    // lets go of every link on it.
    TDiagramGraph pair;
    TGraphNode *a = pair.InsertNode({0, 0, 40, 40});
    pair.InsertLink(a, pair.InsertNode({100, 0, 140, 40}));
    // The group is two nodes and one link, so the stream built from three copies holds 9 records
    // in which each ID occurs three times.
    const QByteArray three = pair.WriteObjects(pair.Objects()).mid(4);
    TDiagramGraph linked;
    linked.LoadFromBytes(FileOf(three + three + three, 9));
    ids.clear();
    QVector<TGraphLink *> links;
    for (TGraphObject *o : linked.Objects()) {
        ids.insert(o->ID());
        if (auto *l = dynamic_cast<TGraphLink *>(o))
            links.append(l);
    }
    EXPECT_EQ(ids.size(), 9);
    ASSERT_EQ(links.size(), 3);
    TGraphObject *source = links[0]->Source();
    for (TGraphLink *l : links) {
        ASSERT_TRUE(l->Source() && l->Target());
        EXPECT_NE(l->Source(), l->Target());
        // Looking up the end's current ID must lead back to the same object, which shows that the
        // link follows the node itself and not the repeated number from the stream.
        EXPECT_EQ(linked.FindObjectByID(l->Source()->ID()), l->Source());
    }
    const QByteArray linkedSaved = linked.SaveToBytes();
    TDiagramGraph again;
    again.LoadFromBytes(linkedSaved);
    EXPECT_EQ(again.SaveToBytes(), linkedSaved);
    // From here on source is only compared as an address, never dereferenced. The links are still
    // called, so they must outlive the node they were attached to.
    ASSERT_TRUE(source->Delete());
    for (TGraphLink *l : links)
        EXPECT_NE(l->Source(), source);
}

TEST(GraphStream, EmptyFileLoadsAsEmptyCanvas)
{
    TDiagramGraph g;
    g.InsertNode({0, 0, 40, 40});
    // A mode other than the expected 2 is set first, so that the check after loading proves the
    // load resets it.
    g.SetCommandMode(4);
    int changes = 0;
    g.OnGraphChange = [&](TDiagramGraph &) { ++changes; };
    g.LoadFromBytes(FileOf({}, 0));
    EXPECT_EQ(g.Objects().Count(), 0);
    EXPECT_FALSE(g.Modified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(g.CommandMode(), 2);
    EXPECT_EQ(g.SaveToBytes(), FileOf({}, 0));
}

TEST(GraphStream, EveryObjectKindRoundTripsByteForByte)
{
    TDiagramGraph g;
    FillRichDrawing(g);
    // This one byte sequence is the reference for the file on disk and for the second graph's
    // output, so a loss in either writing or reading shows up.
    const QByteArray first = g.SaveToBytes();

    TempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("D0001.dps"));
    g.SaveToFile(file);
    EXPECT_EQ(ReadAll(file), first);

    TDiagramGraph h;
    h.LoadFromFile(file);
    ASSERT_EQ(h.Objects().Count(), g.Objects().Count());
    EXPECT_EQ(h.SaveToBytes(), first);

    // What was stored is what is read.
    for (int i = 0; i < g.Objects().Count(); ++i) {
        TGraphObject *a = g.Objects()[i], *b = h.Objects()[i];
        // Compares addresses: both objects must refer to the same class description, not merely to
        // equal ones. The casts of b below rely on this match.
        EXPECT_EQ(&a->Class(), &b->Class());
        EXPECT_EQ(a->ID(), b->ID());
        EXPECT_EQ(a->Text(), b->Text());
        EXPECT_EQ(a->Pen(), b->Pen());
        EXPECT_EQ(a->Brush(), b->Brush());
        EXPECT_EQ(a->ParentFont(), b->ParentFont());
        if (!a->ParentFont())
            EXPECT_EQ(a->Font(), b->Font());
        EXPECT_EQ(a->Visible(), b->Visible());
        EXPECT_EQ(a->Tag(), b->Tag());
        if (auto *na = dynamic_cast<TGraphNode *>(a)) {
            auto *nb = static_cast<TGraphNode *>(b);
            EXPECT_EQ(na->Background(), nb->Background());
            EXPECT_EQ(na->BackgroundMargins(), nb->BackgroundMargins());
            EXPECT_EQ(na->GetBoundsRect(), nb->GetBoundsRect());
        } else {
            // Whatever is not a node is taken to be a link, so a further object kind in the
            // drawing would need a branch of its own.
            auto *la = static_cast<TGraphLink *>(a), *lb = static_cast<TGraphLink *>(b);
            EXPECT_EQ(la->PointList(), lb->PointList());
            EXPECT_EQ(la->SourceID(), lb->SourceID());
            EXPECT_EQ(la->TargetID(), lb->TargetID());
            EXPECT_EQ(la->EndSize(), lb->EndSize());
        }
    }
    // The indexes 7, 9, 0 and 1 follow the order in which FillRichDrawing inserts its objects; a
    // change there has to be carried over here.
    auto *hooked = static_cast<TGraphLink *>(h.Objects()[7]);
    EXPECT_EQ(hooked->Source(), h.Objects()[0]);
    EXPECT_EQ(hooked->Target(), h.Objects()[1]);
    // A link may start on another link, so binding ends must resolve IDs among all objects and not
    // just among nodes.
    auto *onLink = static_cast<TGraphLink *>(h.Objects()[9]);
    EXPECT_EQ(onLink->Source(), hooked);
}

TEST(GraphStream, BackgroundPicturesKeepTheirBytes)
{
    for (auto kind : {TGraphPicture::Kind::Bitmap, TGraphPicture::Kind::JPEG, TGraphPicture::Kind::Metafile,
                      TGraphPicture::Kind::Icon}) {
        const TGraphPicture picture = MakePicture(kind);
        ASSERT_FALSE(picture.FileBytes().isEmpty());
        EXPECT_EQ(TGraphPicture::Sniff(picture.FileBytes()), kind);
        EXPECT_EQ(TGraphPicture::Deserialize(picture.Serialize()), picture);
        if (kind != TGraphPicture::Kind::Metafile)
            EXPECT_FALSE(picture.ToImage().isNull());
    }
    // The stored forms: size-prefixed bitmap and JPEG, a metafile count that
    // includes itself, the icon file as it is.
    const TGraphPicture bmp(TGraphPicture::Kind::Bitmap, "BMxy");
    // The size is passed because the literal contains zero bytes. It is split before BMxy because
    // B is a hex digit and would otherwise be drawn into the preceding escape.
    EXPECT_EQ(bmp.Serialize(), QByteArray("\x07TBitmap\x04\x00\x00\x00" "BMxy", 8 + 4 + 4));
    const TGraphPicture emf(TGraphPicture::Kind::Metafile, "EMFz");
    // Four data bytes give a count of 8 here, where the bitmap above stores 4 for the same amount.
    EXPECT_EQ(emf.Serialize(), QByteArray("\x09TMetafile\x08\x00\x00\x00" "EMFz", 10 + 4 + 4));
    const TGraphPicture ico(TGraphPicture::Kind::Icon, QByteArray("\x00\x00\x01\x00", 4));
    EXPECT_EQ(ico.Serialize(), QByteArray("\x05TIcon\x00\x00\x01\x00", 10));
}

TEST(GraphStream, StringsTakeTheValueTypeOfTheirLengthAndCharacters)
{
    struct Case
    {
        QString text;
        int type;
    };
    // The first two cases sit on either side of the 255 characters that a single length byte can
    // express. The accented ones show that characters outside ASCII select UTF-8 even in short
    // text that an 8-bit code page could hold.
    const Case cases[] = {
        {QString(255, QLatin1Char('a')), vaString},
        {QString(256, QLatin1Char('b')), vaLString},
        {QStringLiteral("Peña"), vaUTF8String},
        {QStringLiteral("1º tiempo"), vaUTF8String},
        {QStringLiteral("Łódź 中文"), vaUTF8String}, // outside the 8-bit code page
    };
    for (const Case &c : cases) {
        TDiagramGraph g;
        g.InsertNode({0, 0, 50, 50})->SetText(c.text);
        const QByteArray bytes = g.SaveToBytes();
        EXPECT_EQ(TypeAfter(bytes, "G.Text"), c.type) << c.text.size();
        TDiagramGraph h;
        h.LoadFromBytes(bytes);
        EXPECT_EQ(h.Objects()[0]->Text(), c.text);
        EXPECT_EQ(h.SaveToBytes(), bytes);
    }
    // An 8-bit string with a high character reads through the code page.
    const QByteArray rec = Record("TEllipticNode", [](GraphByteWriter &w) {
        w.IntegerEntry("ID", 1);
        // Name, type and value are written separately to force the 8-bit form, because SetText and
        // saving would turn the same caption into UTF-8.
        w.Name("G.Text");
        w.Byte(vaString);
        // The literal is split so that the a is not read as a third digit of the escape.
        w.ShortString("Pe\xF1" "a");
    });
    TDiagramGraph g;
    g.LoadFromBytes(FileOf(rec, 1));
    EXPECT_EQ(g.Objects()[0]->Text(), QStringLiteral("Peña"));
}

TEST(GraphStream, IntegersColoursAndCharsetsUseTheSmallestForm)
{
    TDiagramGraph g;
    TGraphNode *n = g.InsertNode({0, 0, 50, 50});
    TGraphFont f = OwnFont();
    f.Color = 0x336699;
    n->SetFont(f);
    // 200 is beyond 127, the largest signed 8-bit value, so the tag needs 16 bits; the charset 100
    // further down still fits into 8.
    n->SetTag(200);
    n->SetBrush({clWhite, TBrushStyle::bsClear});
    const QByteArray bytes = g.SaveToBytes();
    EXPECT_EQ(TypeAfter(bytes, "G.Font.Color"), vaInt32);
    EXPECT_EQ(TypeAfter(bytes, "G.Font.Charset"), vaIdent);
    EXPECT_EQ(TypeAfter(bytes, "G.Tag"), vaInt16);
    EXPECT_EQ(TypeAfter(bytes, "G.Brush.Color"), -1); // white is the default
    // Set members are stored as names, each behind its length byte: 6 for fsBold, 8 for fsItalic.
    // Both styles come from OwnFont.
    EXPECT_TRUE(bytes.contains("\x0CG.Font.Style\x0B\x06" "fsBold\x08" "fsItalic\x00"));

    // White is left out for the brush, where it is the default, but must be written for the font.
    // As it has a name, it is stored as an identifier instead of a 32-bit number.
    f.Color = clWhite;
    f.Charset = 100; // has no name
    n->SetFont(f);
    const QByteArray white = g.SaveToBytes();
    EXPECT_TRUE(white.contains("\x0CG.Font.Color\x07\x07" "clWhite"));
    EXPECT_EQ(TypeAfter(white, "G.Font.Charset"), vaInt8);

    // The shared colour table: every name once, every value once.
    QSet<QByteArray> names;
    QSet<TColor> values;
    for (int i = 0; i < ColorNameCount(); ++i) {
        // Wrapping the name in a QByteArray makes the set compare characters; bare pointers would
        // differ even for equal names.
        names.insert(QByteArray(ColorNameTable()[i].name));
        values.insert(ColorNameTable()[i].value);
    }
    EXPECT_EQ(names.size(), ColorNameCount());
    EXPECT_EQ(values.size(), ColorNameCount());
    // The lookup ignores case. A TColor holds red in its lowest byte, so 0xF0CAA6 is red A6, green
    // CA, blue F0.
    EXPECT_EQ(IdentToColor("clskyblue"), std::optional<TColor>(0xF0CAA6));
    EXPECT_STREQ(ColorToIdent(SystemColor(30)), "clMenuBar");
}

TEST(GraphStream, EntriesBesideTheWrittenOnesAreRead)
{
    auto square = [](int id, int left) {
        return Record("TRectangularNode", [=](GraphByteWriter &w) {
            w.IntegerEntry("ID", id);
            w.IntegerEntry("Left", 99); // the wrapper's design position: ignored
            w.IntegerEntry("G.Left", left);
            w.IntegerEntry("G.Top", 0);
            w.IntegerEntry("G.Width", 40);
            w.IntegerEntry("G.Height", 40);
        });
    };
    // The squares span x 0 to 40 and 200 to 240, both centred on y = 20. The line between the
    // centres therefore leaves the first at (40, 20) and meets the second at (200, 20), the points
    // expected below.
    const QByteArray records = square(1, 0) + square(2, 200);
    struct Case
    {
        const char *kind;
        TLinkBeginEndStyle begin, end;
    };
    // The upper-case name in the second case shows that link kinds, too, are matched without
    // regard to case.
    const Case cases[] = {{"lkUndirected", TLinkBeginEndStyle::lsNone, TLinkBeginEndStyle::lsNone},
                          {"LKBIDIRECTED", TLinkBeginEndStyle::lsArrow, TLinkBeginEndStyle::lsArrow},
                          {"lkDirected", TLinkBeginEndStyle::lsNone, TLinkBeginEndStyle::lsArrow}};
    for (const Case &c : cases) {
        const QByteArray link = Record("TGraphLink", [&c](GraphByteWriter &w) {
            w.IntegerEntry("ID", 3);
            w.IdentEntry("G.Kind", c.kind);
            // This single entry sets the size of both ends, and the stored 4 reads back as 6 for
            // each, whichever kind is given.
            w.IntegerEntry("G.ArrowSize", 4);
            w.IntegerEntry("G.FromNode", 1);
            w.IntegerEntry("G.ToNode", 2);
        });
        TDiagramGraph g;
        g.LoadFromBytes(FileOf(records + link, 3));
        auto *l = static_cast<TGraphLink *>(g.Objects()[2]);
        EXPECT_EQ(l->BeginStyle(), c.begin) << c.kind;
        EXPECT_EQ(l->EndStyle(), c.end) << c.kind;
        EXPECT_EQ(l->BeginSize(), 6);
        EXPECT_EQ(l->EndSize(), 6);
        EXPECT_EQ(l->Source(), g.Objects()[0]);
        EXPECT_EQ(l->Target(), g.Objects()[1]);
        // Both ends hooked but no points: drawn between the two nodes, each
        // end on its node's outline.
        EXPECT_EQ(l->PointList(), (QVector<QPoint>{{40, 20}, {200, 20}}));
        // The position comes from G.Left; had the plain Left entry been used, this would be 99.
        EXPECT_EQ(g.Objects()[0]->GetBoundsRect().Left, 0);
    }
}
