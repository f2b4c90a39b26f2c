#pragma once
// Screen readers see the painted grid as a group of buttons, one per mounted
// card, labelled with the card's title line; pressing one opens the artwork
// as a click does.

class QAccessibleInterface;
class QObject;
class QString;

namespace ovra {

class GalleryCanvasAccessibility {
public:
    // Installed once per process; answers for every gallery canvas.
    static void install();
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

}  // namespace ovra
