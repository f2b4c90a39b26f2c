#pragma once
// The process-wide layout of the artist graph, computed once off the GUI
// thread. The window's warm-up and the graph screen join one computation:
// whoever comes second waits for the first.

#include <QFuture>

namespace ovra {

class ArtistRelationGraphLayout;

namespace ArtistGraphLayoutLoader {
// The layout when it has been computed, else null. Any thread.
const ArtistRelationGraphLayout* loaded();
// Computes the layout and the movement regions (the warm-up's work). Any thread.
void compute();
// The one computation as a future (started on first call). GUI thread.
QFuture<void> load();
}  // namespace ArtistGraphLayoutLoader

}  // namespace ovra
