/*
 * Holds the larger functions of the canvas value types: rectangle arithmetic, the stream names of
 * the enumerations, the write fault carried by an exception, and the choice of message language.
 * Each name table is a static array wrapped in an EnumNames and indexed by the enumerator's
 * ordinal, so arrays and enumerations have to keep the same order.
 */
#include "canvas/GraphTypes.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"

#include <algorithm>

GraphRect GraphRect::United(const GraphRect &o) const
{
    // Empty rectangles are sorted out first, as their edges would otherwise stretch the result;
    // when both are empty, this one is returned.
    if (o.IsEmpty())
        return *this;
    if (IsEmpty())
        return o;
    return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
}

GraphRect GraphRect::Intersected(const GraphRect &o) const
{
    // Rectangles that lie apart give crossed edges: 0..10 and 20..30 give Left 20 and Right 10.
    // Edges that only touch give zero width, and both cases become the zero rectangle.
    const GraphRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
    return r.IsEmpty() ? GraphRect() : r;
}

GraphRect GraphRect::Normalized() const
{
    // Each axis is sorted by itself: Left 8 and Right 3 become 3 and 8.
    return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
}

int EnumNames::IndexOf(const QByteArray &name) const
{
    for (int i = 0; i < count; ++i)
        if (qstricmp(names[i], name.constData()) == 0)
            return i;
    return -1;
}

namespace {
template <std::size_t N>
constexpr EnumNames Names(const char *const (&names)[N])
{
    // The count is deduced from the array, so a name added to a table is counted without further
    // change.
    return EnumNames{names, int(N)};
}
// The position in a table is the ordinal: goSelectable stands at 1, which is also its bit number
// in a GraphSet.
const char *const kObjectOptions[] = {"goLinkable", "goSelectable", "goShowCaption"};
const char *const kNodeOptions[] = {"gnoMovable", "gnoResizable", "gnoShowBackground"};
const char *const kLinkOptions[] = {"gloFixedStartPoint", "gloFixedEndPoint", "gloFixedBreakPoints",
                                    "gloFixedAnchorStartPoint", "gloFixedAnchorEndPoint"};
const char *const kLinkStyles[] = {"lsNone", "lsArrow", "lsArrowSimple", "lsCircle", "lsDiamond"};
const char *const kBrushStyles[] = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                    "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
const char *const kPenModes[] = {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                 "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                 "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};
const char *const kPenStyles[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
const char *const kFontPitches[] = {"fpDefault", "fpVariable", "fpFixed"};
const char *const kFontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const char *const kAlignments[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const char *const kLayouts[] = {"tlTop", "tlCenter", "tlBottom"};
} // namespace

// Names is constexpr and its arguments are static arrays, so these objects are ready before any
// dynamic initialiser runs.
const EnumNames GraphObjectOptionNames = Names(kObjectOptions);
const EnumNames GraphNodeOptionNames = Names(kNodeOptions);
const EnumNames GraphLinkOptionNames = Names(kLinkOptions);
const EnumNames LinkBeginEndStyleNames = Names(kLinkStyles);
const EnumNames BrushStyleNames = Names(kBrushStyles);
const EnumNames PenModeNames = Names(kPenModes);
const EnumNames PenStyleNames = Names(kPenStyles);
const EnumNames FontPitchNames = Names(kFontPitches);
const EnumNames FontStyleNames = Names(kFontStyles);
const EnumNames AlignmentNames = Names(kAlignments);
const EnumNames TextLayoutNames = Names(kLayouts);

WriteFault WriteFaultOf(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null for another exception type instead of throwing.
    const auto *file = dynamic_cast<const EGraphFileError *>(&error);
    return file ? file->Fault() : WriteFault::Other;
}

QString WriteFaultLine(const std::exception &error)
{
    const auto *file = dynamic_cast<const EGraphFileError *>(&error);
    // The argument is a WriteFault, so this calls the overload for faults and not this function
    // again.
    return file ? WriteFaultLine(file->Fault()) : QString();
}

QString GraphMessage(int text, const char *english)
{
    // An empty entry falls back to the English text, which is read as UTF-8.
    const QString &chosen = LangText[text];
    return chosen.isEmpty() ? QString::fromUtf8(english) : chosen;
}
