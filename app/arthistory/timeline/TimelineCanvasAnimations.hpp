#pragma once
// The canvas's animation table: one entry per animated value (a row's focus
// and opacity, a moment's wash and scale, a face's fade), each easing out
// from a value to another over its time. Readers pass the settled value;
// finished entries go when the table is pruned on a tick.

#include <QElapsedTimer>
#include <QHash>
#include <QString>

namespace ovra {

class TimelineCanvasAnimations {
public:
    TimelineCanvasAnimations() { clock_.start(); }

    // Milliseconds on the table's clock.
    qint64 now() const { return clock_.elapsed(); }
    // The value now, or `settled` without an entry.
    double value(const QString& id, double settled) const;
    // Eases from the value now to `target`; at once when `seconds` is 0.
    // True when an entry runs.
    bool setTarget(const QString& id, double target, double seconds);
    // Eases from `from` to `to`; nothing runs when they are equal or
    // `seconds` is 0. True when an entry runs.
    bool setTransition(const QString& id, double from, double to, double seconds);
    void remove(const QString& id) { entries_.remove(id); }
    // Drops finished entries; true while any still runs.
    bool prune();

private:
    struct Entry {
        double from = 0, to = 0;
        qint64 start = 0;
        double seconds = 0;
    };
    QHash<QString, Entry> entries_;
    QElapsedTimer clock_;
};

}  // namespace ovra
