#pragma once
// Asks the accessibility bus, with a short time-out, whether accessibility
// is on, before Qt's own bridge asks. Qt's bridge reads the bus's status with
// calls that wait up to 25 seconds each, on the GUI thread, before the first
// window can paint; a bus that owns its name but never answers (a hung
// launcher) so held Ovra's first window for 50 seconds.
//
// Where the bus is silent, or answers that accessibility is on, Qt is told
// to skip those reads (QT_LINUX_ACCESSIBILITY_ALWAYS_ON): it then only asks
// the bus for its address, without waiting for the answer, and joins it when
// the answer comes. Where the bus answers that accessibility is off, or there
// is no bus, Qt is left to ask itself (it gets its answers at once).
//
// Start it right after the application object exists and settle it before
// the first widget is made: Qt's bridge reads the setting when it starts.

#include <QDBusPendingCall>

#include <optional>

namespace ovra {

class AccessibilityBusCheck {
public:
    static constexpr const char* service = "org.a11y.Bus";
    static constexpr const char* forceVariable = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    // How long the bus may take; Ovra's own start-up runs meanwhile.
    static constexpr int answerTimeoutMs = 250;

    enum class Answer {
        noBus,     // nobody owns the name
        silent,    // owned, but no answer in time
        enabled,   // a screen reader or accessibility is on
        disabled,  // both off
    };
    // Whether Qt is told to skip its own reads of the status.
    static bool skipsQtStatusReads(Answer answer) { return answer == Answer::silent || answer == Answer::enabled; }

    // Sends the question, unless the platform has no bridge or the
    // environment has already decided.
    void start();
    // Waits for the answer (no longer than the time-out from the start) and
    // acts on it. Returns the answer, none when nothing was asked.
    std::optional<Answer> settle();

private:
    std::optional<QDBusPendingCall> call_;
};

}  // namespace ovra
