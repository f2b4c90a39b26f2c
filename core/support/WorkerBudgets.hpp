#pragma once
// Every kind of worker thread Ovra starts, in one list: its name and how many
// threads it may run at once. Pools are made from this list (the
// application's WorkerPools), and the pure models read their share from it
// (the graph's line routing), so this is the one place that says how many
// threads run beside the GUI thread.
//
// Two kinds of threads are not listed: the graph's tiles are drawn on Qt's
// process-wide pool, which sizes itself to the cores, and each host name
// lookup of the image pipeline runs on a short-lived thread of its own so
// that a lookup that never answers cannot hold up the next.

#include <array>
#include <cstddef>
#include <string_view>

namespace ovra {

enum class Worker {
    // Work done once the window has been idle a moment after start.
    idlePreparation,
    // The artist graph's layout, computed once.
    graphLayout,
    // The graph's scene for a size and a filter.
    graphScene,
    // Helpers that route a large scene's lines beside the scene's own thread.
    graphLineRouting,
    // Artists' faces cut from their artworks.
    artistFaces,
    // The close-look viewer's mip chains and surrounds.
    viewers,
    // Preparing and setting the desktop picture.
    wallpaper,
    // Short reads that must not block a screen (the autostart state, the
    // desktop's picture settings).
    background,
    // The preferences database's writer.
    preferencesWriter,
    // Saved artworks written to a file, one export at a time.
    savedArtworkExport,
    // The autostart entry written and read, one change at a time.
    launchAtLogin,
};

struct WorkerBudget {
    Worker worker;
    // The threads' name, shown by debuggers and `top -H` (at most 15 bytes,
    // as Linux keeps them).
    std::string_view name;
    int threads;
    // Runs below the GUI thread: a frame being drawn goes first.
    bool lowPriority;
};

inline constexpr std::array workerBudgets{
    WorkerBudget{Worker::idlePreparation, "ovra.idle", 1, true},
    WorkerBudget{Worker::graphLayout, "ovra.layout", 1, true},
    WorkerBudget{Worker::graphScene, "ovra.scene", 1, false},
    WorkerBudget{Worker::graphLineRouting, "ovra.lines", 3, false},
    WorkerBudget{Worker::artistFaces, "ovra.faces", 2, true},
    // A chain and a surround may be made side by side; more would only take
    // cores from the GUI thread's own painting helpers.
    WorkerBudget{Worker::viewers, "ovra.viewers", 2, true},
    WorkerBudget{Worker::wallpaper, "ovra.wallpaper", 2, false},
    WorkerBudget{Worker::background, "ovra.background", 1, false},
    WorkerBudget{Worker::preferencesWriter, "ovra.prefs", 1, false},
    WorkerBudget{Worker::savedArtworkExport, "ovra.export", 1, false},
    WorkerBudget{Worker::launchAtLogin, "ovra.login", 1, false},
};

constexpr bool workerBudgetsInOrder() {
    for (std::size_t i = 0; i < workerBudgets.size(); ++i) {
        if (static_cast<std::size_t>(workerBudgets[i].worker) != i || workerBudgets[i].threads < 1) return false;
    }
    return workerBudgets.size() == static_cast<std::size_t>(Worker::launchAtLogin) + 1;
}
static_assert(workerBudgetsInOrder(), "one row per worker, in the order of the enumeration");

constexpr const WorkerBudget& workerBudget(Worker worker) { return workerBudgets[static_cast<std::size_t>(worker)]; }

// The most threads the listed workers run at once.
constexpr int totalThreadBudget() {
    int total = 0;
    for (const WorkerBudget& budget : workerBudgets) total += budget.threads;
    return total;
}

}  // namespace ovra
