#include "services/LogCategories.hpp"

namespace ovra {

Q_LOGGING_CATEGORY(logImages, "ovra.images")
Q_LOGGING_CATEGORY(logState, "ovra.state")
Q_LOGGING_CATEGORY(logStartup, "ovra.startup")
Q_LOGGING_CATEGORY(logArtHistory, "ovra.arthistory")

}  // namespace ovra
