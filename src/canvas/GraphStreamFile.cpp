// The canvas's side of the diagram stream: files, object records, the
// records by ID of the drag-undo store, and the clipboard bytes. Every read
// goes into a fresh list first; the canvas changes only once the whole block
// has been read without error.
#include "canvas/DiagramGraph.h"
#include "canvas/GraphStream.h"

#include <QDir>
#include <QFile>
#include <unordered_map>

namespace {
// Smallest possible object record: name length, a 1-byte name, "TPF0", two
// empty short strings and two end marks. Bounds a count before anything is
// reserved for it.
constexpr qint64 kMinRecordSize = 4 + 1 + 4 + 1 + 1 + 1 + 1;
// The class-name field holds a name of at most 255 characters and its 0.
constexpr qint32 kMaxClassNameField = 256;

[[noreturn]] void ReadError()
{
    throw EGraphReadError(GraphMessage(8809, "Stream read error"));
}

qint32 ReadCount(GraphByteReader &r, qint64 minItemSize)
{
    const qint32 n = r.Int32();
    if (n > 0 && n > r.Remaining() / minItemSize)
        ReadError();
    return n;
}

// Brackets the canvas while records are committed: one OnGraphChange, no
// permission events.
class ReadingBracket
{
public:
    ReadingBracket(TDiagramGraph &g, int &counter) : m_g(g), m_counter(counter)
    {
        m_g.BeginUpdate();
        ++m_counter;
    }
    ~ReadingBracket()
    {
        --m_counter;
        m_g.EndUpdate();
    }

private:
    TDiagramGraph &m_g;
    int &m_counter;
};
} // namespace

const char GraphClipboardFormatName[] = "Diagram Graph Format";
const char GraphClipboardMimeType[] = "application/x-lumora-diagram-graph-format";

// ---- writing --------------------------------------------------------------------

void TDiagramGraph::WriteRecord(GraphByteWriter &w, const TGraphObject *object) const
{
    const QByteArray name(object->Class().name);
    w.Int32(qint32(name.size() + 1));
    w.Raw(name);
    w.Byte(0);
    object->SaveToStream(w);
}

QByteArray TDiagramGraph::WriteObjects(const TGraphObjectList &list) const
{
    QByteArray out;
    GraphByteWriter w(out);
    w.Int32(list.Count());
    for (const TGraphObject *o : list)
        WriteRecord(w, o);
    return out;
}

QByteArray TDiagramGraph::FileBytes() const
{
    QByteArray out;
    GraphByteWriter w(out);
    w.Int32(GraphStreamSignature);
    out += WriteObjects(m_objects);
    return out;
}

QByteArray TDiagramGraph::SaveToBytes()
{
    QByteArray out = FileBytes();
    m_modified = false;
    return out;
}

void TDiagramGraph::SaveToStream(QIODevice &stream)
{
    const QByteArray bytes = FileBytes();
    if (stream.write(bytes) != bytes.size())
        throw EGraphFileError(GraphMessage(8812, "Stream write error"));
    m_modified = false;
}

void TDiagramGraph::WriteFileAtomically(const QString &fileName, const QByteArray &bytes, const QString &folder)
{
    const WriteResult written = WriteFileInside(fileName, bytes, folder);
    if (!written)
        throw EGraphFileError(GraphMessage(8813, "Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(fileName), written.error),
                              written.fault);
}

void TDiagramGraph::SaveToFile(const QString &fileName)
{
    WriteFileAtomically(fileName, FileBytes(), DataFolder());
    m_modified = false;
}

QByteArray TDiagramGraph::WriteObjectsByID(const TGraphObjectList &list) const
{
    QByteArray out;
    GraphByteWriter w(out);
    w.Int32(list.Count());
    for (const TGraphObject *o : list) {
        w.Int32(qint32(o->ID()));
        o->SaveToStream(w);
    }
    return out;
}

QByteArray TDiagramGraph::CopyToBytes(bool selectedOnly) const
{
    const TGraphObjectList &list = selectedOnly ? m_selectedObjects : m_objects;
    return list.IsEmpty() ? QByteArray() : WriteObjects(list);
}

// ---- reading --------------------------------------------------------------------

std::vector<std::unique_ptr<TGraphObject>> TDiagramGraph::ParseRecords(GraphByteReader &r) const
{
    std::vector<std::unique_ptr<TGraphObject>> objects;
    const qint32 count = ReadCount(r, kMinRecordSize);
    if (count <= 0)
        return objects;
    objects.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        const qint32 length = r.Int32();
        if (length < 1 || length > kMaxClassNameField)
            ReadError();
        QByteArray name = r.Bytes(length);
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
        const TGraphObjectClass *cls = FindGraphClass(name);
        if (!cls || !cls->create)
            throw EGraphClassNotFound(QString::fromLatin1(name));
        std::unique_ptr<TGraphObject> object(CreateObject(cls));
        object->m_states |= osLoading;
        object->LoadFromStream(r);
        objects.push_back(std::move(object));
    }
    return objects;
}

QVector<TGraphObject *> TDiagramGraph::CommitRecords(std::vector<std::unique_ptr<TGraphObject>> &objects)
{
    QVector<TGraphObject *> added;
    added.reserve(qsizetype(objects.size()));
    if (m_objects.Capacity() < m_objects.Count() + int(objects.size()))
        m_objects.SetCapacity(m_objects.Count() + int(objects.size()));
    for (auto &made : objects) {
        TGraphObject *o = made.release();
        o->m_states &= ~osCreating;
        o->Initialize();
        m_objects.Add(o);
        added.append(o);
    }
    objects.clear();
    // IDs that clash with objects already there are renumbered: each object
    // takes the first free ID from its own on (as GetUniqueID gives it).
    // Only the object itself takes the new ID, so a stream that repeats an
    // ID ends with unique ones; links read with it follow. A damaged stream
    // can repeat one ID thousands of times: the IDs in use are counted in a
    // hash, a search for a free ID skips the runs of taken IDs earlier
    // searches crossed, and only the objects that refer to an ID are told of
    // its change, so that the whole stays linear.
    std::unordered_map<quint32, int> used;
    used.reserve(std::size_t(m_objects.Count()) * 2);
    for (const TGraphObject *o : m_objects)
        ++used[o->ID()];
    auto inUse = [&used](quint32 id) {
        const auto it = used.find(id);
        return it != used.end() && it->second > 0;
    };
    // An ID in use stays in use while renumbering (an object gives up its
    // own only to keep it), so a run once crossed stays taken.
    std::unordered_map<quint32, quint32> skip;
    auto firstFree = [&](quint32 id) {
        std::vector<quint32> crossed;
        while (id == 0 || inUse(id)) {
            crossed.push_back(id);
            const auto it = skip.find(id);
            id = it != skip.end() ? it->second : id + 1;
        }
        for (quint32 c : crossed)
            skip[c] = id;
        return id;
    };
    std::unordered_map<quint32, std::vector<TGraphObject *>> referrers;
    for (TGraphObject *o : added)
        for (quint32 id : o->ReferencedIDs())
            if (id)
                referrers[id].push_back(o);
    for (TGraphObject *o : added) {
        const quint32 oldID = o->ID();
        --used[oldID];
        const quint32 newID = firstFree(oldID ? oldID : quint32(m_objects.Count() + 1));
        if (newID != oldID) {
            o->ReplaceID(oldID, newID);
            // The others that referred to the old ID now refer to the new
            // one, and to the old one no longer.
            if (const auto it = referrers.find(oldID); it != referrers.end()) {
                std::vector<TGraphObject *> own;
                for (TGraphObject *p : it->second) {
                    if (p == o)
                        own.push_back(p);
                    else
                        p->ReplaceReferenceID(oldID, newID);
                }
                it->second = std::move(own);
            }
        }
        ++used[newID];
    }
    // Each link looks its ends up by ID.
    std::unordered_map<quint32, TGraphObject *> byID;
    byID.reserve(std::size_t(m_objects.Count()));
    for (TGraphObject *o : m_objects)
        byID[o->ID()] = o;
    struct Indexed {
        const std::unordered_map<quint32, TGraphObject *> *&index;
        ~Indexed() { index = nullptr; }
    } indexed{m_idIndex = &byID};
    for (TGraphObject *o : added)
        o->Loaded();
    return added;
}

void TDiagramGraph::LoadFromBytes(const QByteArray &bytes)
{
    GraphByteReader r(bytes);
    if (r.Int32() != GraphStreamSignature)
        throw EGraphStreamError();
    auto objects = ParseRecords(r);
    ReadingBracket bracket(*this, m_readingCount);
    Clear();
    CommitRecords(objects);
    m_pendingChange = pcLoaded;
}

void TDiagramGraph::LoadFromStream(QIODevice &stream)
{
    LoadFromBytes(stream.readAll());
}

void TDiagramGraph::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EGraphFileError(GraphMessage(8814, "Cannot open file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(fileName), f.errorString()));
    LoadFromBytes(f.readAll());
}

void TDiagramGraph::ReadObjectsByID(const QByteArray &bytes)
{
    GraphByteReader r(bytes);
    ReadingBracket bracket(*this, m_readingCount);
    const qint32 count = ReadCount(r, 4 + kMinRecordSize - 5);
    for (qint32 i = 0; i < count; ++i) {
        const quint32 id = quint32(r.Int32());
        if (TGraphObject *o = FindObjectByID(id))
            o->LoadFromStream(r);
        else
            r.Component(); // the object went meanwhile: its state is skipped
    }
}

void TDiagramGraph::PasteFromBytes(const QByteArray &bytes)
{
    GraphByteReader r(bytes);
    auto objects = ParseRecords(r);
    BeginUpdate();
    ClearSelection();
    QVector<TGraphObject *> added;
    {
        ReadingBracket bracket(*this, m_readingCount);
        added = CommitRecords(objects);
    }
    m_selectedObjects.SetCapacity(std::max(m_selectedObjects.Capacity(), int(added.size())));
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        (*it)->SetSelected(true);
    EndUpdate();
}
