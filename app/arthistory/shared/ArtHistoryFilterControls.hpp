#pragma once
// The controls of the art-history filter bars: pills that open a list of
// choices in a popover, the rows and lists in those popovers, the clear
// button and the zoom stepper. They hold no filter state: the screen passes
// titles, flags and actions and keeps the filter and the zoom level itself.

#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/model/WindowUtilities.hpp"
#include "ui/HoverButton.hpp"

namespace ovra {

class PopoverHost;
class ZoomShortcuts;

// A capsule with the filter's title and a chevron; a click flips whether
// its popover shows. `presentedChanged` reports every change, including the
// popover closing by an outside click or Escape.
class ArtHistoryFilterPill : public HoverButton {
    Q_OBJECT

public:
    using ContentFactory = std::function<QWidget*()>;
    ArtHistoryFilterPill(const QString& title, bool isActive, ContentFactory content, QWidget* parent = nullptr);
    ~ArtHistoryFilterPill() override;

    void setTitle(const QString& title);
    void setActive(bool active);
    bool isActive() const { return active_; }
    void setPresented(bool presented);
    bool isPresented() const { return presented_; }
    QWidget* popoverContent() const { return content_; }

    // Text and border colours of a pill (light or dark, active or not).
    static QColor textColor(bool active);
    static QColor borderColor(bool active);

signals:
    void presentedChanged(bool presented);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    PopoverHost* host() const;
    void refresh();

    // A press on the pill that closed its popover is no click that opens it again.
    bool closedByThisPress_ = false;
    bool ignoreClick_ = false;

    QString title_;
    bool active_ = false;
    bool presented_ = false;
    ContentFactory factory_;
    QPointer<QWidget> content_;
    QPointer<PopoverHost> openedIn_;
};

// One choice in a filter list.
class ArtHistoryFilterRow : public HoverButton {
    Q_OBJECT

public:
    ArtHistoryFilterRow(const QString& title, std::optional<QString> systemImage, std::optional<QString> detail,
                        bool isSelected, std::function<void()> action, QWidget* parent = nullptr);
    // The background and the checkmark come and go with an ease-out of
    // 0.14 s (at once under reduce motion).
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // How far the selected look is drawn, 0…1.
    double selectionAmount() const;
    QSize sizeHint() const override;

private:
    QString title_;
    std::optional<QString> systemImage_;
    std::optional<QString> detail_;
    bool selected_ = false;
    QVariantAnimation selection_;
};

// Rows stacked 4 apart inside 8 of padding. A lazy list adds its rows when
// it first shows.
class ArtHistoryFilterList : public QWidget {
    Q_OBJECT

public:
    using RowsFactory = std::function<std::vector<QWidget*>()>;
    ArtHistoryFilterList(bool isLazy, RowsFactory rows, QWidget* parent = nullptr);
    bool hasBuiltRows() const { return built_; }
    // Makes the rows with `rows` from now on; rows already made are made
    // again (the list of an open popover after a language change).
    void setRows(RowsFactory rows);
    // Asked for its size, a lazy list is about to show: it builds then.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    RowsFactory rows_;
    bool built_ = false;
};

// The message of a list without rows.
class ArtHistoryFilterEmptyRow : public QLabel {
    Q_OBJECT

public:
    explicit ArtHistoryFilterEmptyRow(const QString& text, QWidget* parent = nullptr);
};

// A circle with an "xmark" that clears the filters.
class ArtHistoryFilterClearButton : public HoverButton {
    Q_OBJECT

public:
    ArtHistoryFilterClearButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
    // The tooltip and accessible name (a language change).
    void setLabel(const QString& label);
};

// Minus, percentage, plus; Ctrl+- and Ctrl++ / Ctrl+= while it shows. It
// asks for a zoom step and never computes a level itself.
class ArtHistoryZoomStepper : public QWidget {
    Q_OBJECT

public:
    struct Labels {
        QString label;
        QString zoomInLabel;
        QString zoomOutLabel;
    };
    ArtHistoryZoomStepper(Labels labels, std::function<void(ZoomShortcutDirection)> zoom, QWidget* parent = nullptr);

    void setState(std::int64_t percentage, bool canZoomIn, bool canZoomOut);
    // The tooltips and accessible names (a language change).
    void setLabels(Labels labels);
    void setShortcutsSuspended(bool suspended);
    QString percentageText() const;
    HoverButton* zoomInButton() const { return plus_; }
    HoverButton* zoomOutButton() const { return minus_; }
    ZoomShortcuts* shortcuts() const { return shortcuts_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Labels labels_;
    std::function<void(ZoomShortcutDirection)> zoom_;
    std::int64_t percentage_ = 100;
    bool canZoomIn_ = true;
    bool canZoomOut_ = true;
    HoverButton* minus_ = nullptr;
    HoverButton* plus_ = nullptr;
    QLabel* value_ = nullptr;
    ZoomShortcuts* shortcuts_ = nullptr;
};

}  // namespace ovra
