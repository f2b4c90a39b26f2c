#include "state/AppStateEnvironment.hpp"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <cstdio>

#include "services/display/DisplayMetrics.hpp"
#include "services/locale/TimeZoneCalendar.hpp"
#include "services/LogCategories.hpp"

namespace ovra {

std::shared_ptr<const Calendar> calendarForZone(const std::string& zoneId, int offsetFromUtcSeconds) {
    try {
        if (!zoneId.empty()) return std::make_shared<TimeZoneCalendar>(zoneId);
    } catch (const std::exception&) {}
    // The zone's present offset, as a fixed zone.
    try {
        return std::make_shared<TimeZoneCalendar>(TimeZoneCalendar::fixedOffset(offsetFromUtcSeconds / 60 * 60));
    } catch (const std::exception&) {}
    return std::make_shared<TimeZoneCalendar>("UTC");
}

std::shared_ptr<const Calendar> systemCalendar() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const int offset = zone.isValid() ? zone.offsetFromUtc(QDateTime::currentDateTimeUtc()) : 0;
    const std::string id = QTimeZone::systemTimeZoneId().toStdString();
    auto calendar = calendarForZone(id, offset);
    if (const auto* zoned = dynamic_cast<const TimeZoneCalendar*>(calendar.get()); zoned && zoned->timeZoneId() != id)
        qCWarning(logState, "the time zone \"%s\" is unknown; using %s", id.c_str(), zoned->timeZoneId().c_str());
    return calendar;
}

DelayedCall timerDelayedCall() {
    return [](std::chrono::milliseconds delay, std::function<void()> action) -> std::function<void()> {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QPointer<QTimer> guard(timer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
            timer->deleteLater();
            action();
        });
        timer->start(delay);
        return [guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        };
    };
}

AppStateResources AppStateResources::bundled() {
    return {
        [] { return ArtworkCatalog::loadBundled(); },
        [] { return ArtworkHighlightCatalog::loadBundled(); },
        [] { return ArtworkRelationCatalog::loadBundled(); },
        [](const ArtworkCatalog& catalog) { return ArtworkContextCatalog::loadBundled(catalog); },
        [] { return ArtworkAttributeGuideCatalog::loadBundled(); },
    };
}

const AppStateEnvironment& AppStateEnvironment::live() {
    static const AppStateEnvironment environment = [] {
        AppStateEnvironment e;
        e.calendar = systemCalendar();
        e.dateProvider = [] { return std::chrono::system_clock::now(); };
        e.screenProfileProvider = [] { return DisplayMetrics::wallpaperScreenProfile(DisplayMetrics::connected()); };
        e.preferredLanguages = [] {
            std::vector<std::string> tags;
            for (const QString& tag : QLocale::system().uiLanguages()) tags.push_back(tag.toStdString());
            return tags;
        };
        e.random = std::make_shared<std::mt19937_64>(std::random_device{}());
        e.delayedCall = timerDelayedCall();
        e.resources = AppStateResources::bundled();
        return e;
    }();
    return environment;
}

}  // namespace ovra
