// Damaged streams: every one fails with a stream error, never overruns or
// allocates without bound, and leaves the canvas as it was.
#include "CanvasTestSupport.h"
#include "canvas/GraphStream.h"
#include "app/LanguageTable.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

namespace {
// Lengths, counts and block sizes are four bytes, low byte first, whatever the machine's own
// order. A negative value goes out in two's complement: -1 becomes FF FF FF FF.
QByteArray Le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

// The count is written as given and not checked against the records appended later, so a case can
// promise more records than it holds.
QByteArray Head(int count)
{
    return QByteArray("0.GS") + Le32(count);
}

// The length is spelled out because the text ends in a zero byte that belongs to the data: 4 for
// TPF0, 1 for the name length (0x16 = 22), 22 for the name and 1 for the zero.
const QByteArray kHeader = QByteArray("TPF0\x16TGraphStreamableObject\x00", 28);

// The class name is counted with its trailing zero, 16 + 1 = 17, so TPF0 starts at byte 4 + 17 =
// 21 of the record. The two closing zeros end the property list and the list of child components;
// the entries must not bring their own.
QByteArray NodeRecord(const QByteArray &entries)
{
    return Le32(17) + QByteArray("TRectangularNode\x00", 17) + kHeader + entries + QByteArray(2, '\0');
}

// A canvas with known contents, to check that a failed load leaves it so.
struct Guarded
{
    // The order matters: the snapshot and the handler come after the drawing is filled, so
    // building it is not counted as a change. The handler captures this, so a Guarded must stay
    // where it was constructed.
    Guarded()
    {
        FillRichDrawing(g);
        g.SetModified(true);
        before = g.WriteObjects(g.Objects());
        g.OnGraphChange = [this](TDiagramGraph &) { ++changes; };
    }
    // Contents are compared in their serialized form, which covers whatever WriteObjects writes
    // without naming the properties. The modified flag was set beforehand, so a failed load that
    // cleared it would show.
    void ExpectUnchanged() const
    {
        EXPECT_EQ(g.WriteObjects(g.Objects()), before);
        EXPECT_TRUE(g.Modified());
        EXPECT_EQ(changes, 0);
    }
    TDiagramGraph g;
    QByteArray before;
    int changes = 0;
};

QByteArray RichFile(bool pictures = true)
{
    TDiagramGraph g;
    FillRichDrawing(g, pictures);
    return g.SaveToBytes();
}
} // namespace

TEST(GraphCorruptStream, DamagedStreamsFailCleanly)
{
    const QByteArray node = Fixture("node_example.rec");
    // An entry is a length byte, the name, a value type byte and the value: here 2, "ID", type 2
    // (a one-byte integer) and 1.
    const QByteArray idEntry("\x02ID\x02\x01", 5);
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // The slices of node rely on its 17-byte class name: mid(4) drops the length, mid(21) starts
    // at TPF0 and mid(25) follows it. Block sizes are exact where the fault lies inside the block:
    // 12 is 8 bytes of "TBitmap" with its length plus a 4-byte size, which then claims 1000. For
    // the break points, 12 is a count and one 8-byte point, while the count 0x10000000 times 8 is
    // 2^31, one more than an int holds.
    const Case cases[] = {
        {"empty", {}},
        {"short signature", "0.G"},
        {"wrong signature", QByteArray("0.GX") + Le32(0)},
        {"count without records", Head(1)},
        {"huge count", Head(0x7FFFFFFF) + node},
        {"class name length 0", Head(1) + Le32(0) + node.mid(4)},
        {"class name length 257", Head(1) + Le32(257) + QByteArray(300, 'T')},
        {"negative class name length", Head(1) + Le32(-5) + node.mid(4)},
        {"class name past the end", Head(1) + Le32(200) + "TRect"},
        {"unknown class", Head(1) + Le32(9) + QByteArray("TBallNode\x00", 9) + node.mid(21)},
        {"no TPF0", Head(1) + node.left(21) + "TPF1" + node.mid(25)},
        {"unknown property", Head(1) + NodeRecord(idEntry + QByteArray("\x06G.Ball\x02\x01", 9))},
        {"unknown value type", Head(1) + NodeRecord(idEntry + QByteArray("\x06G.Left\x05\x01", 9))},
        {"wrong value type", Head(1) + NodeRecord(idEntry + QByteArray("\x06G.Left\x06\x01x", 10))},
        {"unknown identifier", Head(1) + NodeRecord(idEntry + QByteArray("\x0BG.Alignment\x07\x04taUp", 18))},
        {"unknown colour", Head(1) + NodeRecord(idEntry + QByteArray("\x0DG.Brush.Color\x07\x05clFoo", 21))},
        {"unknown set member", Head(1) + NodeRecord(idEntry + QByteArray("\x09G.Options\x0B\x05goFly\x00", 18))},
        {"block larger than the stream",
         Head(1) + NodeRecord(idEntry + QByteArray("\x11G.Background.Data\x0A", 19) + Le32(0x7FFFFFF0))},
        {"negative block size", Head(1) + NodeRecord(idEntry + QByteArray("\x11G.Background.Data\x0A", 19) + Le32(-1))},
        {"picture larger than its block",
         Head(1) + NodeRecord(idEntry + QByteArray("\x11G.Background.Data\x0A", 19) + Le32(12)
                              + QByteArray("\x07TBitmap", 8) + Le32(1000))},
        {"metafile count below four",
         Head(1) + NodeRecord(idEntry + QByteArray("\x11G.Background.Data\x0A", 19) + Le32(14)
                              + QByteArray("\x09TMetafile", 10) + Le32(2))},
        {"unknown picture class",
         Head(1) + NodeRecord(idEntry + QByteArray("\x11G.Background.Data\x0A", 19) + Le32(5) + QByteArray("\x04TPng", 5))},
        {"long string past the end", Head(1) + NodeRecord(idEntry + QByteArray("\x06G.Text\x0C", 8) + Le32(1 << 30))},
        {"UTF-8 string past the end", Head(1) + NodeRecord(idEntry + QByteArray("\x06G.Text\x14", 8) + Le32(-7))},
        {"margins cut short", Head(1) + NodeRecord(idEntry + QByteArray("\x13G.BackgroundMargins\x02\x01\x02\x01", 24))},
        {"point count beyond the block",
         Head(1) + Le32(11) + QByteArray("TGraphLink\x00", 11) + kHeader + idEntry
             + QByteArray("\x0DG.BreakPoints\x0A", 15) + Le32(12) + Le32(0x10000000) + Le32(1) + Le32(2) + QByteArray(2, '\0')},
        {"custom data beyond its block",
         Head(1) + NodeRecord(idEntry + QByteArray("\x0CG.CustomData\x0A", 14) + Le32(4) + Le32(100))},
        {"child component", Head(1) + node.left(node.size() - 1) + "\x01"},
        {"second record missing", Head(2) + node},
    };
    for (const Case &c : cases) {
        Guarded guard;
        try {
            guard.g.LoadFromBytes(c.bytes);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const EGraphStreamError &e) {
            EXPECT_FALSE(e.Message().isEmpty()) << c.what;
        }
        guard.ExpectUnchanged();
        // PasteFromBytes takes the stream from the record count on, without the four signature
        // bytes. Cases whose fault is in the signature therefore have no counterpart here.
        if (c.bytes.startsWith("0.GS")) {
            Guarded paste;
            EXPECT_THROW(paste.g.PasteFromBytes(c.bytes.mid(4)), EGraphStreamError) << c.what;
            paste.ExpectUnchanged();
        }
    }
    // The messages callers show.
    Guarded g;
    try {
        g.g.LoadFromBytes(QByteArray("0.GX") + Le32(0));
    } catch (const EGraphStreamError &e) {
        // This wording depends on LangText being empty when the test runs.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid stream content"));
    }
    try {
        g.g.LoadFromBytes(Head(1) + Le32(9) + QByteArray("TBallNode\x00", 9) + node.mid(21));
    } catch (const EGraphStreamError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class TBallNode not found"));
    }
    // A file that cannot be opened is reported by a different exception type than damaged
    // contents.
    EXPECT_THROW(g.g.LoadFromFile(QStringLiteral("/nonexistent/D0001.dps")), EGraphFileError);
}

// The messages a caller shows come in the chosen language; with no table
// loaded they read as the canvas's own English.
TEST(GraphCorruptStream, MessagesSpeakTheChosenLanguage)
{
    const QByteArray node = Fixture("node_example.rec");
    // An empty result means the load threw no stream error, which then fails the comparison with
    // the expected text.
    const auto message = [&](const QByteArray &bytes) {
        Guarded g;
        try {
            g.g.LoadFromBytes(bytes);
        } catch (const EGraphStreamError &e) {
            return e.Message();
        }
        return QString();
    };
    const QByteArray wrongSignature = QByteArray("0.GX") + Le32(0);
    const QByteArray unknownClass = Head(1) + Le32(9) + QByteArray("TBallNode\x00", 9) + node.mid(21);
    // Portuguese has to stay last: the check after the loop expects its table to be the one still
    // loaded.
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        SCOPED_TRACE(language);
        ApplyLanguageTable(BuiltInLanguageTable(language), LangText);
        EXPECT_EQ(message(wrongSignature), LangText[8800]);
        EXPECT_EQ(message(unknownClass), LangText[8801].arg("TBallNode"));
        Guarded g;
        try {
            g.g.LoadFromFile(QStringLiteral("/nonexistent/D0001.dps"));
            ADD_FAILURE() << "opened";
        } catch (const EGraphFileError &e) {
            // Only the table's text up to and including its first quotation mark is compared; what
            // follows the mark is left open.
            EXPECT_TRUE(e.Message().startsWith(LangText[8814].section(u'"', 0, 0) + u'"')) << e.Message().toStdString();
        }
    }
    EXPECT_NE(LangText[8800], "Invalid stream content") << "the Portuguese table is loaded";
    // LangText is shared by the tests in this process, so a table left loaded would change the
    // English messages that others compare.
    LangText.Clear();
    EXPECT_EQ(message(wrongSignature), "Invalid stream content");
}

TEST(GraphCorruptStream, EveryTruncationFails)
{
    const QByteArray file = RichFile();
    Guarded guard;
    // Every prefix of a drawing with pictures and links; step through the
    // picture bytes to keep this quick.
    for (qsizetype n = 0; n < file.size(); n += (n < 4096 || file.size() - n < 4096) ? 1 : 97) {
        // One canvas serves all the prefixes, and its change counter adds up, so the single check
        // after the loop also catches a notification from an early one. The full length is left
        // out, since the whole file is valid.
        EXPECT_THROW(guard.g.LoadFromBytes(file.left(n)), EGraphStreamError) << n;
    }
    guard.ExpectUnchanged();
}

TEST(GraphCorruptStream, RandomDamageNeverCrashes)
{
    // Half the rounds without pictures, so that most damage hits structure.
    const QByteArray files[] = {RichFile(true), RichFile(false)};
    // CANVAS_FUZZ_ROUNDS and CANVAS_FUZZ_SEED allow a longer run by hand.
    const int rounds = qEnvironmentVariableIsSet("CANVAS_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("CANVAS_FUZZ_ROUNDS") : 4000;
    // The default seed is fixed, so the same damage recurs on each run and a failing round can be
    // repeated.
    std::mt19937 random(qEnvironmentVariableIsSet("CANVAS_FUZZ_SEED") ? quint32(qEnvironmentVariableIntValue("CANVAS_FUZZ_SEED")) : 20261212u);
    int loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray bytes = files[round % 2];
        const int flips = 1 + int(random() % 6);
        for (int i = 0; i < flips; ++i) {
            // The position is drawn from the current size, because an earlier step may have cut
            // the data short.
            const qsizetype at = qsizetype(random() % quint32(bytes.size()));
            switch (random() % 4) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes[at] = char(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 2: // a length or count turned large
                // Fewer than four bytes from the end this step changes nothing, rather than
                // writing past the buffer.
                if (at + 4 <= bytes.size())
                    qToLittleEndian<qint32>(qint32(random()), bytes.data() + at);
                break;
            default:
                // The position can be 0, which leaves nothing.
                bytes.truncate(at);
                break;
            }
            // Another pass over empty data would take the random number modulo zero.
            if (bytes.isEmpty())
                break;
        }
        // A new canvas for each round, since a successful load replaces the contents.
        Guarded guard;
        try {
            guard.g.LoadFromBytes(bytes);
            ++loaded;
            // Whatever loaded saves and loads again.
            const QByteArray saved = guard.g.SaveToBytes();
            TDiagramGraph again;
            again.LoadFromBytes(saved);
            // The second save is compared with the first, not with the damaged bytes: loading may
            // adjust values, but what was saved once must come back identical.
            EXPECT_EQ(again.SaveToBytes(), saved);
        } catch (const EGraphStreamError &) {
            guard.ExpectUnchanged();
        }
    }
    EXPECT_GT(loaded, 0); // some damage (in picture bytes, say) is harmless
}

TEST(GraphCorruptStream, HugeCoordinatesAreHeldWithinTheCoordinateLimit)
{
    // A node and a link whose stored numbers lie near the int limits.
    auto entry = [](const char *name, qint32 v) {
        // Type 4 is followed by a four-byte integer. The name's length must fit in its single
        // byte.
        return QByteArray(1, char(qstrlen(name))) + name + '\x04' + Le32(v);
    };
    const QByteArray node = NodeRecord(QByteArray("\x02ID\x02\x01", 5) + entry("G.Left", INT_MAX - 5)
                                       + entry("G.Top", INT_MIN + 3) + entry("G.Width", INT_MAX)
                                       + entry("G.Height", 40) + entry("G.Pen.Width", INT_MAX));
    // The count, then x and y of each point: 4 + 2 * 8 = 20 bytes, the size written before the
    // block below.
    const QByteArray points = Le32(2) + Le32(INT_MIN) + Le32(INT_MIN) + Le32(INT_MAX) + Le32(INT_MAX - 1);
    const QByteArray link = Le32(11) + QByteArray("TGraphLink\x00", 11) + kHeader + QByteArray("\x02ID\x02\x02", 5)
                            + entry("G.TextSpacing", INT_MIN) + QByteArray("\x0DG.BreakPoints\x0A", 15)
                            + Le32(points.size()) + points + QByteArray(2, '\0');
    TDiagramGraph g;
    g.LoadFromBytes(Head(2) + node + link);
    auto *n = dynamic_cast<TGraphNode *>(g.FindObjectByID(1));
    auto *l = dynamic_cast<TGraphLink *>(g.FindObjectByID(2));
    ASSERT_TRUE(n && l);
    const int L = GraphCoordinateLimit;
    // Position and size are limited separately, not the resulting edges: left and width both
    // become L, so right is 2 * L, while the height of 40 is kept and bottom is -L + 40.
    EXPECT_EQ(n->GetBoundsRect(), (GraphRect{L, -L, 2 * L, -L + 40}));
    EXPECT_EQ(n->Pen().Width, L);
    EXPECT_EQ(l->TextSpacing(), -L);
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{-L, -L}, {L, L}}));
    EXPECT_EQ(l->GetCenter(), QPoint(0, 0));
    // Every helper stays within its object.
    const QPoint attach = n->LinkAttachPoint({-L, -L});
    // Inflating by one lets the attach point lie on the edge or one unit beyond it.
    EXPECT_TRUE(n->GetBoundsRect().Inflated(1).Contains(attach)) << attach.x() << "," << attach.y();
    EXPECT_FALSE(n->VisualRect().IsEmpty());
    EXPECT_FALSE(l->VisualRect().IsEmpty());
    // What was held saves as held and loads the same.
    const QByteArray saved = g.SaveToBytes();
    TDiagramGraph again;
    again.LoadFromBytes(saved);
    EXPECT_EQ(again.SaveToBytes(), saved);
}

TEST(GraphCorruptStream, LinkGeometryFarBeyondIntDistances)
{
    // Points placed by code may lie anywhere in int range: a reference more
    // than INT_MAX from every segment still has a nearest one, and midpoints
    // do not wrap around.
    TDiagramGraph g;
    // A level segment 1000 long. The point tested below is about 4,000,000,000 away on both axes,
    // and INT_MAX is 2,147,483,647.
    TGraphLink *l = g.InsertLink({{-2000000000, -2000000000}, {-1999999000, -2000000000}});
    ASSERT_TRUE(l);
    const QPoint far(2000000000, 2000000000);
    EXPECT_EQ(l->IndexOfNearestLine(far, INT_MAX), -1);   // beyond any int tolerance
    const QPoint attach = l->LinkAttachPoint(far);
    // The result has to lie on the segment; which x it takes is left open.
    EXPECT_EQ(attach.y(), -2000000000);
    EXPECT_GE(attach.x(), -2000000000);
    EXPECT_LE(attach.x(), -1999999000);

    TGraphLink *m = g.InsertLink({{2000000000, 2000000000}, {2100000000, 2100000000}});
    ASSERT_TRUE(m);
    // The two coordinates add up to 4,100,000,000, past INT_MAX, so halving an int sum would give
    // a wrong centre.
    EXPECT_EQ(m->GetCenter(), QPoint(2050000000, 2050000000));
    // One unit below the diagonal is about 0.7 from it, within the tolerance of 1; 0 is the index
    // of the only segment.
    EXPECT_EQ(m->IndexOfNearestLine({2050000000, 2050000001}, 1), 0);
    EXPECT_EQ(m->IndexOfPoint({2100000000, 2100000000}, 4), 1);
    // The y equals that of the last point, but the x differs by 4,200,000,000, which must count as
    // far away although no int can hold it.
    EXPECT_EQ(m->IndexOfPoint({-2100000000, 2100000000}, 4), -1);
}
