// Where the main frame opens: the place kept in MainInfo/Place when the whole frame fits on a
// screen there, else the default place 100,100.
#pragma once

#include <QPoint>
#include <QSize>

namespace pitchloom {

class SettingsStore;

inline constexpr QPoint kDefaultFramePlace{100, 100};

QPoint InitialFramePlace(SettingsStore& settings, const QSize& frameSize);

// Keeps the frame's left and top in MainInfo/Place as "%d,%d".
void StoreFramePlace(SettingsStore& settings, const QPoint& place);

}  // namespace pitchloom
