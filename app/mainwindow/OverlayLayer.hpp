#pragma once
// The layer over the tab stack: the detail overlay's slot, then the launcher
// over a dimming scrim. A click on the scrim closes the launcher. The layer is
// hidden when neither is shown, so the tabs take their own clicks.

#include <QPointer>
#include <QWidget>

namespace ovra {

class CommandLauncherWidget;

class OverlayLayer : public QWidget {
    Q_OBJECT

public:
    explicit OverlayLayer(QWidget* parent);

    void setDetail(QWidget* detail);
    QWidget* detail() const { return detail_; }
    void setLauncher(CommandLauncherWidget* launcher);
    CommandLauncherWidget* launcher() const { return launcher_; }

signals:
    void scrimClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QPointer<QWidget> detail_;
    QPointer<CommandLauncherWidget> launcher_;
};

}  // namespace ovra
