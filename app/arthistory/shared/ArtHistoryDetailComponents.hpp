#pragma once
// The building blocks of the art-history detail panels: the chrome that
// frames a panel, round corner buttons, year and kind captions, titled
// sections, detail rows, information tags and links, the prominent action
// button and the hero picture with its fade and open cue. They hold no state
// of their own: every text, symbol and action comes from the screen.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/HoverButton.hpp"

class QVBoxLayout;

namespace ovra {

// Frames a panel's content: 336 wide, 8 in from the top, bottom and trailing
// edge of the container, clipped to radius 18 with a hairline border and a
// soft shadow (drawn by a sibling under the panel that takes no input).
// Slides in from the trailing edge while fading in (0.2 s) and out (0.14 s);
// at once under reduce motion. Paints no background: the content brings one.
class ArtHistoryDetailPanelChrome : public QWidget {
    Q_OBJECT

public:
    ArtHistoryDetailPanelChrome(QWidget* content, QWidget* container);
    ~ArtHistoryDetailPanelChrome() override;

    QWidget* content() const { return content_; }
    // Places the panel at the trailing edge of the container's rectangle.
    void place(const QRect& containerRect);
    void setPresented(bool presented, bool animated);
    bool isPresented() const { return presented_; }
    bool isTransitioning() const { return transition_.state() == QAbstractAnimation::Running; }
    // The panel's rectangle in the container (the content's frame).
    QRect panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Shadow;
    class Border;
    void applyMask();
    void finishTransition();

    QWidget* content_;
    // A child of the container: it may go before the panel does.
    QPointer<QWidget> shadow_;
    Border* border_;
    bool presented_ = false;
    QPixmap capture_;
    double progress_ = 1;  // 0 = out, 1 = in
    QVariantAnimation transition_;
};

// A round button in a panel corner: the symbol at 12 on a 28-pt disc, hit
// over 40 × 40; tooltip and accessible name are the label.
class ArtHistoryDetailCornerButton : public HoverButton {
    Q_OBJECT

public:
    ArtHistoryDetailCornerButton(const QString& systemImage, const QString& label, std::function<void()> action,
                                 QWidget* parent = nullptr);
    void setLabel(const QString& label);
};

// A caption: an optional symbol and a text in the secondary colour; as a
// tag it lies on a 24-high capsule.
class ArtHistoryDetailCaption : public QWidget {
    Q_OBJECT

public:
    enum class Kind { year, kind, sectionHeader, infoTag };
    ArtHistoryDetailCaption(Kind kind, const QString& title, const QString& systemImage = {},
                            QWidget* parent = nullptr);
    QString text() const { return title_; }
    Kind kind() const { return kind_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;
    QString shownText() const;

    Kind kind_;
    QString title_;
    QString symbol_;
};

// Year or span, monospaced 10 semibold.
ArtHistoryDetailCaption* makeArtHistoryDetailYearLabel(const QString& text, QWidget* parent = nullptr);
// Kind of the record, 10 bold, upper case.
ArtHistoryDetailCaption* makeArtHistoryDetailKindLabel(const QString& title, const QString& systemImage,
                                                       QWidget* parent = nullptr);
ArtHistoryDetailCaption* makeArtHistoryInfoTag(const QString& title, const QString& systemImage,
                                               QWidget* parent = nullptr);

// A header (11 bold) and its content, 8 apart.
class ArtHistoryDetailSection : public QWidget {
    Q_OBJECT

public:
    ArtHistoryDetailSection(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return layout_; }
    void addContent(QWidget* widget);

private:
    QVBoxLayout* layout_;
};

// A tappable row: leading view, title (11 medium, two lines) with an
// optional subtitle (9 medium, secondary, two lines), an optional chevron;
// at least 40 high on a rounded plate.
class ArtHistoryDetailRow : public HoverButton {
    Q_OBJECT

public:
    struct Content {
        QString title;
        std::optional<QString> subtitle;
        bool showsChevron = true;
        bool centersLeading = false;
    };
    ArtHistoryDetailRow(Content content, QWidget* leading, std::function<void()> action, QWidget* parent = nullptr);

    const Content& rowContent() const { return content_; }
    QWidget* leading() const { return leading_; }
    // The lines drawn (after the two-line limit), for tests.
    QStringList titleLines() const;
    QStringList subtitleLines() const;
    // Where the leading view sits, in the row.
    QRect leadingRect() const { return leading_ ? geometryFor(width()).leading : QRect(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QRectF titleRect;
        QRectF subtitleRect;
        QStringList title;
        QStringList subtitle;
        QRect leading;
        int height = 40;
    };
    Geometry geometryFor(int width) const;
    void paintContent(QPainter& painter, const QRectF& rect);

    Content content_;
    QPointer<QWidget> leading_;
};

// A capsule link (9 semibold, secondary, with a chevron): 24 high on its
// plate, hit over a 40-high band centred on it.
class ArtHistoryInfoLink : public HoverButton {
    Q_OBJECT

public:
    ArtHistoryInfoLink(const QString& title, const QString& systemImage, const QString& help,
                       std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The drawn capsule, in the link.
    QRectF plateRect() const;

protected:
    bool hitButton(const QPoint& pos) const override;

private:
    QString title_;
    QString symbol_;
};

// The panel's main action: white 11 semibold on the accent colour (35 %
// when disabled), radius 9, 40 high, padded 16.
class ArtHistoryDetailProminentButton : public HoverButton {
    Q_OBJECT

public:
    ArtHistoryDetailProminentButton(const QString& title, std::optional<QString> leadingSystemImage,
                                    std::optional<QString> trailingSystemImage, std::function<void()> action,
                                    QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QColor fillColor() const;

private:
    std::optional<QString> leading_;
    std::optional<QString> trailing_;
};

// The picture at the head of a panel, 336 wide: the picture, a fade into
// the panel colour, and with an open action the "open" cue; it is then a
// button labelled with the work's title. Without an action it is inert and
// hidden from accessibility.
class ArtHistoryDetailHeroPicture : public HoverButton {
    Q_OBJECT

public:
    struct Content {
        double height = 224;
        QColor background;
        QString openTitle;
        std::optional<QString> workTitle;
        std::function<void()> open;
    };
    ArtHistoryDetailHeroPicture(Content content, QWidget* picture, QWidget* parent = nullptr);

    bool showsCue() const { return static_cast<bool>(content_.open); }
    QWidget* picture() const { return picture_; }
    // The cue's capsule in the hero (empty without an open action).
    QRectF cueRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Overlay;
    Content content_;
    QWidget* picture_;
    Overlay* overlay_;
};

}  // namespace ovra
