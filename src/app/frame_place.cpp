#include "app/frame_place.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <vector>

#include "conversion/settings_store.h"

namespace pitchloom {

QPoint InitialFramePlace(SettingsStore& settings, const QSize& frameSize) {
    const std::vector<int> numbers = settings.Read(settings::kMainPlace);
    if (numbers.size() != 2) return kDefaultFramePlace;
    const QRect frame(QPoint(numbers[0], numbers[1]), frameSize);
    // The whole frame must lie on one screen; a place left by a screen that is gone, or past the
    // right or bottom edge, would open the window out of reach.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (area.contains(frame.topLeft()) && frame.right() < area.right() &&
            frame.bottom() < area.bottom()) {
            return frame.topLeft();
        }
    }
    return kDefaultFramePlace;
}

void StoreFramePlace(SettingsStore& settings, const QPoint& place) {
    settings.Write(settings::kMainPlace.text,
                   QStringLiteral("%1,%2").arg(place.x()).arg(place.y()).toStdString());
}

}  // namespace pitchloom
