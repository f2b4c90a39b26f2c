#pragma once
// Sheets drawn inside the window: a stack of panels over a dimmed body. A click
// on the dimmed area outside the top sheet closes it and reaches nothing else;
// with a sheet over another, a click inside the lower sheet closes the top one
// and a click outside every sheet does nothing. Escape closes the top sheet
// (through its header's close button when it has one). When a sheet that
// holds the focus closes, the focus goes back to the control that had it
// when the sheet opened.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace ovra {

class SheetHost : public QWidget {
    Q_OBJECT

public:
    explicit SheetHost(QWidget* parent);

    // Shows `sheet` on top; `onDismiss` runs when the backdrop or Escape asks
    // the sheet to close (the caller then calls dismiss()).
    void present(QWidget* sheet, std::function<void()> onDismiss);
    // Removes a sheet (and deletes it).
    void dismiss(QWidget* sheet);
    void dismissTop();

    int count() const { return static_cast<int>(sheets_.size()); }
    QWidget* topSheet() const;
    bool hasSheet() const { return !sheets_.empty(); }

    // Escape: asks the top sheet to close. False when no sheet is open.
    bool handleEscape();

signals:
    void sheetsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> sheet;
        std::function<void()> onDismiss;
        QPointer<QWidget> opener;
    };
    void layoutSheets();
    void requestDismiss(const Entry& entry);

    std::vector<Entry> sheets_;
};

}  // namespace ovra
