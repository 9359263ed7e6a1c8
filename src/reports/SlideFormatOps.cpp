/*
 * Carries out the slide designer's numbered format commands and works out font heights, arrow
 * sizes and node widths. ApplyObjectFormatOp is the dispatcher: it finds the object's kind once,
 * then acts on the object directly or through helpers that read a property, alter a local copy and
 * set it back. The arrow and width functions answer an empty optional when no rule fits.
 */
#include "reports/SlideFormatOps.h"

#include "canvas/GraphLink.h"
#include "canvas/GraphNode.h"
#include "formats/Formats.h"

#include <cmath>

int FontHeightOfSize(int points)
{
    // Adding half the divisor rounds to the nearest unit: 10 points give (960 + 36) / 72 = 13,
    // stored as -13, and FontSizeOfHeight turns that back into (936 + 48) / 96 = 10.
    return -((points * 96 + 36) / 72);
}

int FontSizeOfHeight(int height)
{
    return (std::abs(height) * 72 + 48) / 96;
}

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

void SetStyle(TGraphObject *object, TFontStyle style, bool on)
{
    TGraphFont font = object->Font();
    if (on)
        font.Style.Include(style);
    else
        font.Style.Exclude(style);
    object->SetFont(font);
}

void SetSelectable(TGraphObject *object, bool on)
{
    TGraphObjectOptions options = object->Options();
    if (on)
        options.Include(TGraphObjectOption::goSelectable);
    else
        options.Exclude(TGraphObjectOption::goSelectable);
    object->SetOptions(options);
}

} // namespace

bool ApplyObjectFormatOp(TGraphObject *object, int op, const FormatOpInput &input)
{
    if (!object)
        return false;
    auto *node = object->IsNode() ? static_cast<TGraphNode *>(object) : nullptr;
    auto *link = object->IsLink() ? static_cast<TGraphLink *>(object) : nullptr;
    switch (op) {
    case 0: return object->Delete();
    case 1: object->SetSelected(true); break;
    case 2: object->SetSelected(!object->Selected()); break;
    case 3: object->SendToBack(); break;
    case 4: object->BringToFront(); break;
    case 5: SetSelectable(object, true); break;
    case 25: SetSelectable(object, false); break;
    case 6: {
        TGraphFont font = object->Font();
        font.Name = input.fontName;
        object->SetFont(font);
        break;
    }
    case 7: {
        TGraphFont font = object->Font();
        font.Height = FontHeightOfSize(input.fontSize);
        object->SetFont(font);
        break;
    }
    case 8: case 9: case 10: case 11: case 12: case 13: {
        static const TFontStyle kStyles[] = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline};
        // Both runs of three share one style order: op 12 gives (12 - 8) % 3 = 1, italic, and
        // being above 10 it switches the style off.
        SetStyle(object, kStyles[(op - 8) % 3], op <= 10);
        break;
    }
    case 14: case 15: case 16:
        // An object of the other kind is skipped but still answers true; false is left for a null
        // object, an unknown number or a failed delete.
        if (node) {
            static const TAlignment kAlign[] = {TAlignment::taLeftJustify, TAlignment::taCenter,
                                                TAlignment::taRightJustify};
            node->SetAlignment(kAlign[op - 14]);
        }
        break;
    case 17: case 18: case 19:
        if (node) {
            static const TTextLayout kLayout[] = {TTextLayout::tlTop, TTextLayout::tlCenter, TTextLayout::tlBottom};
            node->SetLayout(kLayout[op - 17]);
        }
        break;
    case 20:
        if (link)
            link->Reverse();
        break;
    case 21: case 22:
        if (link)
            link->Rotate(op == 21 ? kQuarterTurn : -kQuarterTurn, CenterOfPoints(link->PointList()));
        break;
    case 23: case 24:
        if (link)
            link->Scale(op == 23 ? 1.25 : 0.75);
        break;
    default:
        return false;
    }
    return true;
}

std::optional<int> ArrowSizeForLineWidth(int width)
{
    if (width < 1 || width > 99)
        return std::nullopt;
    // Integer division pairs the widths: 7 and 8 both give 4 + 3 = 7. From 11 on the size stays at
    // 9, where the formula would reach 10 at width 13.
    return width >= 11 ? 9 : 4 + (width - 1) / 2;
}

std::optional<int> KeptNodeWidth(int tag, int height, QSize picture, bool proportional)
{
    // The tag ranges win over the proportional flag: tag 205 at height 150 gives 100, whatever the
    // picture.
    if (tag >= 200 && tag <= 209)
        return int(RoundHalfEven(height / 1.5));
    if (tag >= 210 && tag <= 220)
        return height;
    if (tag == 987 || proportional) {
        // A picture without a size gives no proportion: the node keeps its own.
        if (picture.width() <= 0 || picture.height() <= 0)
            return std::nullopt;
        // The 64-bit product cannot overflow, and dividing last keeps the precision: a 1920 x 1080
        // picture at height 90 gives 160.
        return int(qint64(picture.width()) * height / picture.height());
    }
    return std::nullopt;
}
