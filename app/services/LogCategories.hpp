#pragma once
// One logging category per area of the application, so a report can be
// filtered by area (QT_LOGGING_RULES="ovra.state.warning=false").

#include <QLoggingCategory>

namespace ovra {

Q_DECLARE_LOGGING_CATEGORY(logImages)      // "ovra.images": image downloads and their hosts
Q_DECLARE_LOGGING_CATEGORY(logState)       // "ovra.state": the catalog, the time zone
Q_DECLARE_LOGGING_CATEGORY(logStartup)     // "ovra.startup": start, the single-instance guard
Q_DECLARE_LOGGING_CATEGORY(logArtHistory)  // "ovra.arthistory": the timeline and the graph

}  // namespace ovra
