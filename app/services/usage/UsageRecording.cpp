#include "services/usage/UsageRecording.hpp"

#include <QFuture>

namespace ovra {

QFuture<void> SilentUsageRecorder::flush() { return QtFuture::makeReadyFuture(); }

}  // namespace ovra
