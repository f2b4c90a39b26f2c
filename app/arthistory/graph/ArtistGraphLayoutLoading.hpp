#pragma once
// The graph's layout, computed once in the background. The main window warms
// it at start on a low-priority thread; the graph screen asks for it when it
// has none yet; both join the one computation.
//
//   if (const auto* layout = ArtistGraph::loadedLayout()) show(*layout);
//   else whenFinished(ArtistGraph::loadLayout(), this, ...);

#include <QFuture>

#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"

namespace ovra::ArtistGraph {

// One shared future of ArtistGraph::layout(), started on the first call on a
// low-priority worker thread. Safe from any thread.
QFuture<const ArtistRelationGraphLayout*> loadLayout();

// Raises the computation of the layout to the priority of work a person
// waits for (the graph tab shows without its map): at once when it runs,
// else when it starts. Returns whether a running computation was raised.
bool waitingForLayout();

// The layout once loadLayout() has delivered it, else null.
const ArtistRelationGraphLayout* loadedLayout();

}  // namespace ovra::ArtistGraph
