#pragma once
// The export of the saved artworks as the storage settings see it: request
// ids, the busy flag, the confirmation, and which outcome may be shown. A
// request runs at most once: showing the pane again never writes or reveals
// the same export a second time.

#include <cstdint>
#include <optional>

namespace ovra {

class LikesExportRequests {
public:
    enum class Outcome { written, cancelled, failed };

    struct Effects {
        bool reveal = false;       // show the written file
        bool reportError = false;  // put the error into the state's message
        bool operator==(const Effects&) const = default;
    };

    std::int64_t requestID() const { return requestID_; }
    bool isExporting() const { return isExporting_; }
    bool showsExported() const { return showsExported_; }

    // A click on Export (after the snapshot was taken): the new request id.
    std::int64_t click();
    // The run to start now (the pane was shown or the id changed), or none
    // when nothing was asked for or this request already ran.
    std::optional<std::int64_t> runToStart();
    // The run for `id` ended; `cancelled` when its task was stopped.
    Effects finish(std::int64_t id, bool cancelled, Outcome outcome);

private:
    std::int64_t requestID_ = 0;
    std::int64_t startedID_ = 0;
    bool isExporting_ = false;
    bool showsExported_ = false;
};

}  // namespace ovra
