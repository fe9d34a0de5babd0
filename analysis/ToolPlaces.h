#pragma once
// Where «Besondere Punkte» and «Wertetabelle» stand: side by side below the main window's
// place, inside the screen, clear of the secant window (which stays on top of them).
#include <QRect>
#include <QSize>
#include <utility>
#include <vector>

struct ToolRoom {
    QRect area;          // what the screen leaves to windows
    QRect mainFrame;     // the main window's frame; empty when hidden
    QRect secantFrame;   // the secant window's frame; empty when hidden
};

// The outer sizes the two windows are made with, and the least they need to be of use.
inline constexpr QSize kPointsSize{420, 330};
inline constexpr QSize kTableSize{680, 440};
inline constexpr QSize kIntersectionsSize{420, 220};
inline constexpr QSize kTangentSize{420, 180};
inline constexpr QSize kIntegralSize{440, 300};
inline constexpr int kToolMinWidth = 260;
inline constexpr int kToolMinHeight = 150;
// The main window's place as it is made.
inline constexpr QRect kMainPlace{318, 163, 397, 98};
inline constexpr int kToolTop = 270;    // below kMainPlace
inline constexpr int kToolGap = 10;

// The frames of the points window (first) and the table window (second).
std::pair<QRect, QRect> ToolFrames(const ToolRoom& room, QSize points = kPointsSize, QSize table = kTableSize);

// A frame of that size for a further tool window: the first of the places below the main
// window's (left, then right, then at the band's bottom) that covers none of the `taken`
// frames nor the main window; the first place when every one covers something.
QRect FurtherToolFrame(const ToolRoom& room, QSize size, const std::vector<QRect>& taken);

// The parameter window's frame of that size: right of the main window where the screen has room,
// else above it, else below it (clear of the main window, so that its menu and fields stay in
// reach); else right of it, pushed inside the screen. Without a main window frame, its place.
QRect ParameterFrame(const ToolRoom& room, QSize size);
