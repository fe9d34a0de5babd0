/*
 * Computes frames for the tool windows from the screen area and the frames of the main and secant
 * windows; it moves no window itself. ToolFrames and FurtherToolFrame first let FreeBand choose
 * the rows beside the secant window, then fit frames into them with PlaceInBand. ParameterFrame
 * works on the whole area and looks for room around the main window. QRect's right() and bottom()
 * are the last pixel inside, hence the many + 1 terms.
 */
#include "analysis/ToolPlaces.h"

#include <algorithm>

namespace {
// The rows of the area that the secant window leaves free: the larger part above or below it.
QRect FreeBand(const ToolRoom& room)
{
    // With an area of rows 0 to 999 and a secant window on rows 100 to 399, 100 rows are free
    // above and 600 below, so the band starts at 400.
    const QRect& area = room.area;
    if (room.secantFrame.isEmpty() || !room.secantFrame.intersects(area))
        return area;
    const QRect above(area.left(), area.top(), area.width(), room.secantFrame.top() - area.top());
    const QRect below(area.left(), room.secantFrame.bottom() + 1, area.width(),
                      area.bottom() - room.secantFrame.bottom());
    return above.height() >= below.height() ? above : below;
}

// A window of this column range and wanted height in the band: at its designed top where it
// fits there, moved below the main window rather than over it, and only as high as the band.
QRect PlaceInBand(const QRect& band, const QRect& mainFrame, int left, int width, int height)
{
    const int bottom = band.bottom() + 1;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. A band of rows 0 to 299 gives top = 150, leaving the minimum height.
    int top = std::clamp(kToolTop, band.top(), std::max(band.top(), bottom - kToolMinHeight));
    const QRect columns(left, band.top(), width, band.height());
    // Moves down only if the main window shares columns and rows with the frame and the minimum
    // height still fits below it. A main window on rows 300 to 397 moves the top from 270 to 398.
    if (!mainFrame.isEmpty() && mainFrame.intersects(columns) && mainFrame.bottom() >= top
        && mainFrame.top() < top + height && mainFrame.bottom() + 1 + kToolMinHeight <= bottom)
        top = std::max(top, mainFrame.bottom() + 1);
    return QRect(left, top, width, std::max(1, std::min(height, bottom - top)));
}
} // namespace

std::pair<QRect, QRect> ToolFrames(const ToolRoom& room, QSize points, QSize table)
{
    const QRect band = FreeBand(room);
    int pw = std::min(points.width(), band.width());
    int tw = table.width();
    // Too narrow for both as made: the table gives way first, then the list of points.
    if (pw + kToolGap + tw > band.width())
        tw = std::max(kToolMinWidth, band.width() - pw - kToolGap);
    // With the default sizes, a band 1024 wide narrows only the table, to 594. At 640 the table
    // stops at its minimum of 260 and the points shrink to 370.
    if (pw + kToolGap + tw > band.width())
        pw = std::max(kToolMinWidth, band.width() - kToolGap - tw);
    const int left = band.left();
    // If even the minimum widths do not fit, the frames overlap rather than leave the band: at
    // width 500 both are 260 wide and the table starts at 240.
    const int tableLeft = std::min(left + pw + kToolGap, band.right() + 1 - std::min(tw, band.width()));
    tw = std::min(tw, band.right() + 1 - tableLeft);
    return {PlaceInBand(band, room.mainFrame, left, pw, points.height()),
            PlaceInBand(band, room.mainFrame, tableLeft, tw, table.height())};
}

QRect FurtherToolFrame(const ToolRoom& room, QSize size, const std::vector<QRect>& taken)
{
    const QRect band = FreeBand(room);
    const int width = std::min(size.width(), band.width());
    const int right = band.right() + 1 - width;
    std::vector<QRect> places;
    // The order of places is the order of preference, since the first free one is returned.
    for (int left : {band.left(), right})
        places.push_back(PlaceInBand(band, room.mainFrame, left, width, size.height()));
    for (int left : {band.left(), right})
        places.push_back(QRect(left, std::max(band.top(), band.bottom() + 1 - size.height()), width,
                               std::min(size.height(), band.height())));
    for (const QRect& place : places) {
        bool free = !place.intersects(room.mainFrame);
        for (const QRect& t : taken)
            free = free && !place.intersects(t);
        if (free)
            return place;
    }
    return places.front();
}

QRect ParameterFrame(const ToolRoom& room, QSize size)
{
    const QRect& area = room.area;
    const QRect main = room.mainFrame.isEmpty() ? kMainPlace : room.mainFrame;
    // The left edge is corrected last, so a frame wider than the area keeps its left side visible.
    auto across = [&area](QRect r) {
        r.moveRight(std::min(r.right(), area.right()));
        r.moveLeft(std::max(r.left(), area.left()));
        return r;
    };
    // Beside kMainPlace this starts at x = 725, y = 163.
    const QRect right(QPoint(main.right() + 1 + kToolGap, main.top()), size);
    if (area.contains(right))
        return right;
    for (const int top : {main.top() - kToolGap - size.height(), main.bottom() + 1 + kToolGap}) {
        const QRect place = across(QRect(QPoint(main.left(), top), size));
        if (area.contains(place))
            return place;
    }
    // Nothing fits whole, so the frame keeps its size and may cover the main window; the top edge
    // is corrected last and wins over the bottom.
    QRect frame = across(right);
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}
