/*
 * Keeps timed eases by id: the setters store end values stamped with the table's clock, value()
 * works out the present one when asked, and prune() drops what has ended.
 */
#include "arthistory/timeline/TimelineCanvasAnimations.hpp"

#include <algorithm>

#include "ui/model/Motion.hpp"

namespace ovra {

double TimelineCanvasAnimations::value(const QString& id, double settled) const {
    const auto found = entries_.constFind(id);
    if (found == entries_.constEnd()) return settled;
    const Entry& a = *found;
    // Share of the time gone: 50 ms into 0.2 s gives 50 / 200 = 0.25. A zero time counts as
    // finished, which also avoids dividing by zero.
    const double t = a.seconds > 0 ? (clock_.elapsed() - a.start) / (1000.0 * a.seconds) : 1;
    if (t >= 1) return a.to;
    return a.from + (a.to - a.from) * motionProgress(MotionCurve::easeOut, std::max(0.0, t));
}

bool TimelineCanvasAnimations::setTarget(const QString& id, double target, double seconds) {
    // Read before the insert replaces the entry, so an ease given a new target goes on from where
    // it stands. Without an entry it is `target` itself.
    const double current = value(id, target);
    if (seconds <= 0) {
        entries_.insert(id, Entry{target, target, clock_.elapsed(), 0});
        return false;
    }
    entries_.insert(id, Entry{current, target, clock_.elapsed(), seconds});
    return true;
}

bool TimelineCanvasAnimations::setTransition(const QString& id, double from, double to, double seconds) {
    if (seconds <= 0 || from == to) {
        entries_.remove(id);
        return false;
    }
    entries_.insert(id, Entry{from, to, clock_.elapsed(), seconds});
    return true;
}

bool TimelineCanvasAnimations::prune() {
    const qint64 time = clock_.elapsed();
    bool live = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->seconds > 0 && time - it->start < it->seconds * 1000) {
            live = true;
            ++it;
        } else {
            // erase() returns the next entry; advancing as well would skip one.
            it = entries_.erase(it);
        }
    }
    return live;
}

}  // namespace ovra
