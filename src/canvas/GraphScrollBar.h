#pragma once
// The settings and state of one scroll bar of the canvas, and the rules that
// need no window: the page and the maximum position, the target of a scroll
// request and the steps of a smooth scroll. The view shows a QScrollBar that
// follows this model; every position is in device pixels.
#include "canvas/GraphTypes.h"

#include <QVector>

class TDiagramGraph;

enum class TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };

constexpr TColor clBtnHighlight = SystemColor(20);

class TGraphScrollBar
{
public:
    enum class Request { LineUp, LineDown, PageUp, PageDown, Top, Bottom, ThumbPosition, ThumbTrack };

    TGraphScrollBar(TDiagramGraph &owner, Qt::Orientation kind) : m_owner(owner), m_kind(kind) {}
    TGraphScrollBar(const TGraphScrollBar &) = delete;
    TGraphScrollBar &operator=(const TGraphScrollBar &) = delete;

    Qt::Orientation Kind() const { return m_kind; }

    // ---- published --------------------------------------------------------
    // 0: the system's sizes.
    int ButtonSize() const { return m_buttonSize; }
    void SetButtonSize(int size);
    TColor Color() const { return m_color; }
    void SetColor(TColor color); // clears ParentColor
    // Line step (1 to 32767); derived from the page while Smooth is set.
    int Increment() const { return m_increment; }
    void SetIncrement(int increment);
    // Extra range beyond the contents, in graph units (0 to 65535).
    int Margin() const { return m_margin; }
    void SetMargin(int margin);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value); // True puts the colour back to clBtnHighlight
    int Position() const { return m_position; }
    // Limited to 0 .. MaxPosition; a change scrolls the contents at once.
    void SetPosition(int position);
    bool Smooth() const { return m_smooth; }
    void SetSmooth(bool value);
    int Size() const { return m_size; }
    void SetSize(int size);
    TScrollBarStyle Style() const { return m_style; }
    void SetStyle(TScrollBarStyle style);
    int ThumbSize() const { return m_thumbSize; }
    void SetThumbSize(int size);
    bool Tracking() const { return m_tracking; }
    void SetTracking(bool value);
    // Shown when the range exceeds the page; a hidden bar does not scroll.
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);

    // ---- run-time -----------------------------------------------------------
    int Range() const { return m_range; }
    // The client extent along the bar.
    int Page() const { return m_page; }
    // Range − page, at least 0; 0 for a bar that is not Visible.
    int MaxPosition() const { return m_maxPosition; }
    // 9/10 of the client extent.
    int PageIncrement() const { return m_pageIncrement; }
    // Visible and with somewhere to scroll to.
    bool IsShown() const { return m_visible && m_maxPosition >= 1; }
    // The bar's thickness: Size, or the system's when 0.
    int Thickness() const { return m_size > 0 ? m_size : m_systemSize; }
    void SetSystemSize(int size) { m_systemSize = std::max(0, size); }

    // The position a request leads to (before smoothing), limited.
    int RequestTarget(Request request, int thumbPosition = 0) const;
    // Steps of a smooth line (4) or page (12) request; none for the others.
    static int SmoothStepCount(Request request);
    // The distance in count steps of equal size, the remainder in the last.
    static QVector<int> SmoothSteps(int distance, int count);

private:
    friend class TDiagramGraph;
    void LookChanged();
    // Page, maximum and page increment for a client extent; the position
    // is limited again.
    void SetPage(int page);

    TDiagramGraph &m_owner;
    Qt::Orientation m_kind;
    int m_buttonSize = 0;
    TColor m_color = clBtnHighlight;
    int m_increment = 8;
    int m_margin = 0;
    bool m_parentColor = true;
    int m_position = 0;
    bool m_smooth = false;
    int m_size = 0;
    TScrollBarStyle m_style = TScrollBarStyle::ssRegular;
    int m_thumbSize = 0;
    bool m_tracking = false;
    bool m_visible = true;

    int m_range = 0;
    int m_page = 0;
    int m_maxPosition = 0;
    int m_pageIncrement = 0;
    int m_systemSize = 16;
};
