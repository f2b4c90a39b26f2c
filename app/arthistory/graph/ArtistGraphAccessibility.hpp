#pragma once
// Screen readers see the graph map as a canvas holding one button per
// movement region and per artist of the scene on show, named as the map
// reads, selected when the artist or region is the selection, and pressed as
// a click on it is.

class QAccessibleInterface;
class QObject;
class QString;

namespace ovra {

class ArtistGraphAccessibility {
public:
    // Installed once per process; answers for every graph map.
    static void install();
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

}  // namespace ovra
