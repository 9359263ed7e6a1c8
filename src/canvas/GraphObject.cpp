/*
 * Carries the state shared by nodes and links on a canvas and turns every edit into one ordered
 * change notice. Setters store a differing value and call Changed, which gathers flags while the
 * object is locked and otherwise refreshes caption, dependents and visual rectangle before telling
 * the owner. Loading runs through the same path under a lock, so a whole component counts as one
 * change. An object made from a stream stays in the reading state after LoadFromStream until
 * Loaded, which then looks up its dependencies. The owner keeps the object and selection lists,
 * and the methods here keep the object's own flags in step with them.
 */
#include "canvas/GraphObject.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphStream.h"

#include <algorithm>

bool TGraphObjectClass::InheritsFrom(const TGraphObjectClass *other) const
{
    // The walk starts at the class itself, so a class inherits from itself; a null argument
    // matches nothing and gives false.
    for (const TGraphObjectClass *c = this; c; c = c->parent)
        if (c == other)
            return true;
    return false;
}

const TGraphObjectClass &TGraphObject::StaticClass()
{
    // The root of the class chain: with no parent it ends the walk in InheritsFrom, and with no
    // create function ConvertTo refuses it as a target.
    static const TGraphObjectClass cls{"TGraphObject", false, nullptr, nullptr};
    return cls;
}

TGraphObject::TGraphObject(TDiagramGraph &owner) : m_owner(owner), m_font(owner.Font()) {}

TGraphObject::~TGraphObject() = default;

// ---- properties -------------------------------------------------------------

void TGraphObject::SetText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Changed(gcView | gcData | gcText);
}

void TGraphObject::SetHint(const QString &hint)
{
    if (m_hint == hint)
        return;
    m_hint = hint;
    // The hint does not affect the drawing, so the change is one of data alone.
    Changed(gcData);
}

void TGraphObject::SetBrush(const TGraphBrush &brush)
{
    if (m_brush == brush)
        return;
    m_brush = brush;
    Changed(gcView | gcData);
}

void TGraphObject::SetPen(const TGraphPen &pen)
{
    if (m_pen == pen)
        return;
    m_pen = pen;
    // The pen width enters the caption's inset and the visual rectangle, so a new pen also needs a
    // text layout and a notice to the dependents.
    Changed(gcView | gcData | gcText | gcBounds);
}

void TGraphObject::SetFont(const TGraphFont &font)
{
    // Setting the very font the canvas has is still a change while the parent font is in use: the
    // object then owns it and no longer follows the canvas.
    if (m_font == font && !m_parentFont)
        return;
    m_font = font;
    m_parentFont = false;
    Changed(gcView | gcData | gcText);
}

void TGraphObject::SetParentFont(bool value)
{
    if (m_parentFont == value)
        return;
    m_parentFont = value;
    // Switching on copies the canvas font and changes the look. Switching off keeps the present
    // font as the object's own, so nothing needs a new layout.
    if (value) {
        m_font = m_owner.Font();
        Changed(gcView | gcData | gcText);
    } else {
        Changed(gcData);
    }
}

void TGraphObject::SyncFontToParent()
{
    if (!m_parentFont || m_font == m_owner.Font())
        return;
    m_font = m_owner.Font();
    // No gcData here: a followed font is not saved with the object, so its change is not by itself
    // a change of the object's data.
    Changed(gcView | gcText);
}

void TGraphObject::SetOptions(TGraphObjectOptions options)
{
    if (m_options == options)
        return;
    m_options = options;
    // An object that may no longer be selected must not stay in the selection list.
    if (!options.Has(TGraphObjectOption::goSelectable))
        SetSelected(false);
    Changed(gcView | gcData);
}

void TGraphObject::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Changed(gcView | gcData);
}

// ---- run-time state ------------------------------------------------------------

void TGraphObject::SetSelected(bool selected)
{
    // Selecting an object that is not selectable becomes a deselection, not a request without
    // effect.
    if (selected && !m_options.Has(TGraphObjectOption::goSelectable))
        selected = false;
    if (m_selected == selected)
        return;
    m_selected = selected;
    // The flag and the owner's list change together, and the flag comes first. The notice carries
    // gcView alone because selection is not saved.
    if (selected)
        m_owner.SelectedObjects().Add(this);
    else
        m_owner.SelectedObjects().Remove(this);
    Changed(gcView);
}

int TGraphObject::ZOrder() const
{
    return m_owner.Objects().IndexOf(this);
}

void TGraphObject::SetZOrder(int index)
{
    TGraphObjectList &list = m_owner.Objects();
    const int current = list.IndexOf(this);
    if (current < 0)
        return;
    // Any index out of range means the end of the list: with five objects both -1 and 9 give 4. An
    // object that is not in the list was turned away above.
    if (index < 0 || index >= list.Count())
        index = list.Count() - 1;
    if (index != current)
        list.Move(current, index);
}

bool TGraphObject::Showing() const
{
    return m_visible || m_owner.ShowHiddenObjects();
}

GraphRect TGraphObject::SelectedVisualRect() const
{
    // The visual rectangle is widened by what the markers reach beyond half the pen: a marker size
    // of 3 with a pen of 2 adds 2, while with a pen of 8 the result is negative and nothing is
    // added.
    const int d = m_owner.MarkerSize() - m_pen.Width / 2;
    return d > 0 ? m_visualRect.Inflated(d) : m_visualRect;
}

bool TGraphObject::IsUpdateLocked() const
{
    return m_updateCount > 0 || HasState(osCreating | osDestroying | osReading);
}

bool TGraphObject::IsLocked() const
{
    return IsLink() ? m_owner.LockLinks() : m_owner.LockNodes();
}

int TGraphObject::MarkerMargin() const
{
    // Half the side of a handle's square. It grows with a thick pen so that the handle is not lost
    // within the line: a pen of 10 with a marker size of 3 gives 5.
    return std::max(m_pen.Width / 2, m_owner.MarkerSize());
}

// ---- change protocol ----------------------------------------------------------

void TGraphObject::BeginUpdate()
{
    // Calls nest, and each needs its EndUpdate; changes are held back until the count is 0 again.
    ++m_updateCount;
    m_states |= osUpdating;
}

void TGraphObject::EndUpdate()
{
    if (m_updateCount == 0)
        return;
    if (--m_updateCount > 0)
        return;
    m_states &= ~osUpdating;
    // The flags stay pending while the object is still being created, destroyed or read. They are
    // cleared before Changed runs, so that changes made during the notice are collected afresh.
    if (m_pendingFlags && !IsUpdateLocked()) {
        const GraphChangeFlags flags = m_pendingFlags;
        m_pendingFlags = 0;
        Changed(flags);
    }
}

void TGraphObject::Changed(GraphChangeFlags flags)
{
    // Flags from several changes are merged, so many edits within a lock end in a single pass
    // through the steps below.
    if (IsUpdateLocked()) {
        m_pendingFlags |= flags;
        return;
    }
    if (flags & gcDependency)
        UpdateDependencies();
    // The second condition is for a text just emptied: the old lines to show are still there and
    // must be cleared by a new layout.
    if ((flags & gcText) && (!m_text.isEmpty() || !m_textToShow.isEmpty()))
        UpdateTextPlacement(true, 0, 0);
    if (flags & gcBounds)
        NotifyDependents(GraphDependencyAction::Changed);
    if ((flags & gcView) && (flags & m_recomputeMask)) {
        // The caption is placed before this, so the visual rectangle is computed from its new
        // position. Invalidate has to run before the assignment because it repaints the old area,
        // which would otherwise keep stale pixels. The gcBounds added here reaches the owner but
        // not the dependents, who were told above.
        const GraphRect r = QueryVisualRect();
        if (!(r == m_visualRect)) {
            flags |= gcBounds;
            Invalidate();
            m_visualRect = r;
        }
    }
    // A change of view alone, such as a selection, does not count as a change of the object.
    if (flags & (gcData | gcBounds))
        m_owner.DoObjectChange(this);
    m_owner.ObjectChanged(this, flags);
}

void TGraphObject::Invalidate()
{
    m_owner.InvalidateRect(SelectedVisualRect());
}

void TGraphObject::NotifyDependents(GraphDependencyAction action)
{
    // A snapshot: a dependent may unhook itself while it is told.
    const std::vector<TGraphObject *> dependents = m_dependents.Items();
    // Told from the last to the first. The list is asked again before each call, so a dependent
    // that has unhooked meanwhile is skipped and its pointer is merely compared.
    for (auto it = dependents.rbegin(); it != dependents.rend(); ++it)
        if (m_dependents.Contains(*it))
            (*it)->DependencyChanged(this, action);
}

void TGraphObject::AddDependent(TGraphObjectList &list, TGraphObject *link, bool known_new)
{
    // A link may be hooked to the same object at both ends: it then stands in two lists but once
    // among the dependents. A caller that passes known_new vouches that the link is in neither
    // list, which saves both searches.
    if (known_new || !list.Contains(link))
        list.Add(link);
    if (known_new || !m_dependents.Contains(link))
        m_dependents.Add(link);
}

void TGraphObject::RemoveDependent(TGraphObjectList &list, TGraphObject *link, bool stillHooked)
{
    list.Remove(link);
    // While the link's other end is still hooked to this object it must go on receiving notices,
    // so it stays among the dependents.
    if (!stillHooked)
        m_dependents.Remove(link);
}

// ---- life cycle ---------------------------------------------------------------

void TGraphObject::Initialize()
{
    // While loading, the objects referred to may not have been read yet, so the lookup is left to
    // Loaded.
    if (!HasState(osLoading))
        LookupDependencies();
    UpdateTextPlacement(true, 0, 0);
    m_visualRect = QueryVisualRect();
    // The layout and the visual rectangle have just been computed from the present values, so
    // changes collected earlier have nothing left to do.
    m_pendingFlags = 0;
    NotifyDependents(GraphDependencyAction::Changed);
}

void TGraphObject::Loaded()
{
    // The states are cleared first, so that changes made by the lookup are no longer held back as
    // part of reading.
    m_states &= ~(osReading | osLoading);
    LookupDependencies();
}

void TGraphObject::ReplaceID(quint32 oldID, quint32 newID)
{
    if (m_id == oldID)
        m_id = newID;
}

void TGraphObject::ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject)
{
    m_dependents.Replace(oldObject, newObject);
    m_linkInputs.Replace(oldObject, newObject);
    m_linkOutputs.Replace(oldObject, newObject);
}

void TGraphObject::BeginDestroy()
{
    // An object that is being converted is replaced, not removed, so its dependents must not be
    // told that it is gone.
    if (HasState(osConverting))
        return;
    // Leaves the owner's list before the dependents are told, so they no longer find it there.
    m_owner.Objects().Remove(this);
    NotifyDependents(GraphDependencyAction::Removed);
}

bool TGraphObject::BeginFollowDrag(unsigned hitTestCode)
{
    // Only a selected object follows a drag, and only for the hit test codes its class accepts.
    if (!m_selected || !(hitTestCode & FollowDragCodes()))
        return false;
    m_states |= osDragging;
    Changed(gcView);
    return true;
}

void TGraphObject::EndFollowDrag()
{
    if (!HasState(osDragging))
        return;
    m_states &= ~osDragging;
    Changed(gcView);
}

bool TGraphObject::CanDelete()
{
    return m_owner.DoCanRemoveObject(this);
}

bool TGraphObject::Delete()
{
    if (!CanDelete())
        return false;
    // Nothing of the object is used after this call.
    m_owner.FreeObject(this);
    return true;
}

TGraphObject *TGraphObject::ConvertTo(const TGraphObjectClass *newClass)
{
    // Without a possible conversion the object itself is returned: no class, the same class, a
    // node to a link or the reverse, or a class that cannot create. Callers must go on with the
    // returned object, since a conversion puts another in its place.
    if (!newClass || newClass == &Class() || newClass->isLink != IsLink() || !newClass->create)
        return this;
    return m_owner.ReplaceObjectClass(this, newClass);
}

void TGraphObject::Assign(const TGraphObject &source)
{
    // The lock joins the setters into one notice. The ID, the tag and the custom data are not
    // copied.
    BeginUpdate();
    SetText(source.m_text);
    SetHint(source.m_hint);
    SetBrush(source.m_brush);
    SetPen(source.m_pen);
    if (source.m_parentFont)
        SetParentFont(true);
    else
        SetFont(source.m_font);
    SetVisible(source.m_visible);
    SetOptions(source.m_options);
    EndUpdate();
}

// ---- stream -------------------------------------------------------------------

void TGraphObject::SaveToStream(GraphByteWriter &w) const
{
    auto *self = const_cast<TGraphObject *>(this);
    self->m_states |= osWriting;
    w.BeginComponent();
    // The ID is written as a signed number and turned back on reading: 3000000000 is stored as
    // -1294967296.
    w.IntegerEntry("ID", qint32(m_id));
    WritePublished(w);
    WriteDefined(w);
    w.EndComponent();
    self->m_states &= ~osWriting;
}

void TGraphObject::WritePublished(GraphByteWriter &w) const
{
    if (!m_text.isEmpty())
        w.TextEntry("G.Text", m_text);
    if (!m_hint.isEmpty())
        w.TextEntry("G.Hint", m_hint);
    // A default brush, and a default pen below, serve as the measure: values equal to them are
    // left out, so a reader must start from an object with the defaults.
    const TGraphBrush brush;
    if (m_brush.Color != brush.Color)
        w.ColorEntry("G.Brush.Color", m_brush.Color);
    if (m_brush.Style != brush.Style)
        w.IdentEntry("G.Brush.Style", BrushStyleNames.Name(int(m_brush.Style)));
    const TGraphPen pen;
    if (m_pen.Color != pen.Color)
        w.ColorEntry("G.Pen.Color", m_pen.Color);
    if (m_pen.Mode != pen.Mode)
        w.IdentEntry("G.Pen.Mode", PenModeNames.Name(int(m_pen.Mode)));
    if (m_pen.Style != pen.Style)
        w.IdentEntry("G.Pen.Style", PenStyleNames.Name(int(m_pen.Style)));
    if (m_pen.Width != pen.Width)
        w.IntegerEntry("G.Pen.Width", m_pen.Width);
    // An own font is written even where it equals the canvas font, since the canvas font may
    // change later.
    if (!m_parentFont) {
        w.CharsetEntry("G.Font.Charset", m_font.Charset);
        w.ColorEntry("G.Font.Color", m_font.Color);
        w.IntegerEntry("G.Font.Height", m_font.Height);
        if (!m_font.Name.isEmpty())
            w.TextEntry("G.Font.Name", m_font.Name);
        if (m_font.Pitch != TFontPitch::fpDefault)
            w.IdentEntry("G.Font.Pitch", FontPitchNames.Name(int(m_font.Pitch)));
        w.SetEntry("G.Font.Style", m_font.Style.Bits(), FontStyleNames);
        w.BoolEntry("G.ParentFont", false);
    }
    if (!(m_options == AllGraphObjectOptions))
        w.SetEntry("G.Options", m_options.Bits(), GraphObjectOptionNames);
    if (!m_visible)
        w.BoolEntry("G.Visible", false);
    if (m_tag != 0)
        w.IntegerEntry("G.Tag", m_tag);
    if (m_hasCustomData)
        w.BoolEntry("G.HasCustomData", true);
}

void TGraphObject::WriteDefined(GraphByteWriter &w) const
{
    if (!m_hasCustomData)
        return;
    // The owner gets a copy to fill or alter, so saving leaves the object's data as it was. The
    // block is the length in four bytes and then the data: 10 bytes make a block of 14.
    QByteArray data = m_customData;
    m_owner.DoObjectWrite(const_cast<TGraphObject *>(this), data);
    QByteArray block;
    GraphByteWriter bw(block);
    bw.Int32(qint32(data.size()));
    bw.Raw(data);
    w.BinaryEntry("G.CustomData", block);
}

void TGraphObject::LoadFromStream(GraphByteReader &reader)
{
    // The count and the reading state both hold back notices while the entries are applied one
    // after the other.
    BeginUpdate();
    m_states |= osReading;
    try {
        ApplyEntries(reader.Component());
    } catch (...) {
        // The lock is released on failure too, but the entries applied so far keep their new
        // values.
        if (!HasState(osLoading))
            m_states &= ~osReading;
        EndUpdate();
        throw;
    }
    // Objects made from a stream stay in the reading state until Loaded.
    if (!HasState(osLoading)) {
        m_states &= ~osReading;
        if (!HasState(osCreating)) {
            // A state read back (a cancelled drag) repaints where the
            // object was and where it is now.
            Invalidate();
            // Initialize drops the collected flags, so the EndUpdate below sends no further notice
            // for this object.
            Initialize();
            Invalidate();
        }
    }
    EndUpdate();
}

void TGraphObject::ApplyEntries(const std::vector<GraphEntry> &entries)
{
    // An own font is stored whole but for an empty name, which is left out:
    // font entries without a name entry mean the name was empty, and it
    // stays so (drawn with the default face).
    bool ownFont = false, named = false;
    for (const GraphEntry &e : entries) {
        if (qstrnicmp(e.name.constData(), "G.Font.", 7) == 0) {
            ownFont = true;
            named = named || qstricmp(e.name.constData(), "G.Font.Name") == 0;
        }
        if (qstricmp(e.name.constData(), "ID") == 0) {
            m_id = quint32(e.Value().ToInt());
        } else if (qstricmp(e.name.constData(), "Left") == 0 || qstricmp(e.name.constData(), "Top") == 0) {
            e.Value().ToInt(); // the wrapper's design position: ignored
        } else if (!ReadEntry(e)) {
            throw EGraphReadError(GraphMessage(8806, "Property %1 does not exist").arg(QString::fromLatin1(e.name)));
        }
    }
    // Entries left the name the object had before, so it is cleared here. An object that follows
    // the canvas font is left alone.
    if (ownFont && !named && !m_parentFont && !m_font.Name.isEmpty()) {
        m_font.Name.clear();
        Changed(gcView | gcData | gcText | gcBounds);
    }
}

bool TGraphObject::ReadEntry(const GraphEntry &e)
{
    const QByteArray &n = e.name;
    // Names are compared without regard to case. The answer false leaves an unknown name to the
    // caller, where ApplyEntries raises the error.
    auto is = [&n](const char *name) { return qstricmp(n.constData(), name) == 0; };
    const GraphValue &v = e.Value();
    if (is("G.Text")) {
        SetText(v.ToText());
    } else if (is("G.Hint")) {
        SetHint(v.ToText());
    } else if (is("G.Brush.Color")) {
        m_brush.Color = v.ToColor();
    } else if (is("G.Brush.Style")) {
        m_brush.Style = TBrushStyle(v.ToEnum(BrushStyleNames));
    } else if (is("G.Pen.Color")) {
        m_pen.Color = v.ToColor();
    } else if (is("G.Pen.Mode")) {
        m_pen.Mode = TPenMode(v.ToEnum(PenModeNames));
    } else if (is("G.Pen.Style")) {
        m_pen.Style = TPenStyle(v.ToEnum(PenStyleNames));
    } else if (is("G.Pen.Width")) {
        m_pen.Width = v.ToCoordinate();
    } else if (n.size() > 7 && qstrnicmp(n.constData(), "G.Font.", 7) == 0) {
        // A change of the font itself means the object has its own font.
        m_parentFont = false;
        if (is("G.Font.Charset"))
            m_font.Charset = quint8(v.ToCharset());
        else if (is("G.Font.Color"))
            m_font.Color = v.ToColor();
        else if (is("G.Font.Height"))
            m_font.Height = v.ToInt();
        else if (is("G.Font.Name"))
            m_font.Name = v.ToText();
        else if (is("G.Font.Pitch"))
            m_font.Pitch = TFontPitch(v.ToEnum(FontPitchNames));
        else if (is("G.Font.Style"))
            m_font.Style = TFontStyles::FromBits(v.ToSetBits(FontStyleNames));
        else if (is("G.Font.Size"))
            v.ToInt(); // size follows from the height
        else
            return false;
    } else if (is("G.ParentFont")) {
        // The order of entries counts: a true value replaces font entries read before it with the
        // canvas font, while a font entry after it makes the font the object's own again.
        m_parentFont = v.ToBool();
        if (m_parentFont)
            m_font = m_owner.Font();
    } else if (is("G.Options")) {
        m_options = TGraphObjectOptions::FromBits(v.ToSetBits(GraphObjectOptionNames));
    } else if (is("G.Visible")) {
        m_visible = v.ToBool();
    } else if (is("G.Tag")) {
        m_tag = v.ToInt();
    } else if (is("G.HasCustomData")) {
        m_hasCustomData = v.ToBool();
    } else if (is("G.CustomData")) {
        // Reads back the block of WriteDefined: first the count, then that many bytes. The owner
        // is handed the stored data itself, unlike on writing.
        GraphByteReader r(v.ToBinary());
        m_customData = r.Bytes(r.Count());
        m_owner.DoObjectRead(this, m_customData);
    } else {
        return false;
    }
    // The fields above are set without their setters, so one notice with the four flags covers
    // whatever the entry may have touched; during loading it is merely collected.
    Changed(gcView | gcData | gcText | gcBounds);
    return true;
}
