#pragma once
// Ctrl+minus, Ctrl+plus and Ctrl+equals for a screen that zooms. The actions
// exist on the screen; each is enabled only while zooming that way is possible
// and the screen's shortcuts are not suspended.

#include <QObject>

#include <array>
#include <functional>

#include "ui/model/WindowUtilities.hpp"

class QAction;
class QWidget;

namespace ovra {

class ZoomShortcuts : public QObject {
    Q_OBJECT

public:
    ZoomShortcuts(QWidget* screen, std::function<void(ZoomShortcutDirection)> zoom);

    void setCanZoom(bool canZoomIn, bool canZoomOut);
    void setSuspended(bool suspended);
    QAction* action(ZoomShortcut shortcut) const { return actions_[static_cast<std::size_t>(shortcut)]; }

private:
    void refresh();

    std::array<QAction*, zoomShortcutCount> actions_{};
    bool canZoomIn_ = true;
    bool canZoomOut_ = true;
    bool suspended_ = true;
};

}  // namespace ovra
