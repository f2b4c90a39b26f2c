#pragma once
// The graph screen's detail panel: a column 336 points wide over the map's
// trailing side with the details of the selected artist, connection, traced
// path or walk step, Back and Close over its top edge and the walk bar at its
// bottom. Its content is rebuilt from the controller's state on every change
// of selection, filter, language or catalog; hover never rebuilds it.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"

class QLabel;
class QVBoxLayout;

namespace ovra {

class AppState;
class ArtistGraphHoverModel;
class HoverButton;
class OverlayScrollArea;
class PopoverHost;

// The round face of an artist in a panel row.
class ArtistGraphRowPortrait : public QWidget {
    Q_OBJECT

public:
    ArtistGraphRowPortrait(const std::string& artistID, double diameter, AppState& app,
                           const ArtHistoryTimeline& timeline, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& app_;
    std::optional<ArtistFace> face_;
    ArtHistoryTimelineAccent tint_ = ArtHistoryTimelineAccent::ochre;
    double diameter_;
};

// A row of the panel (the shared detail row). A row of an artist is a hover
// link: pointing at it emphasises the artist on the map, and it shows a ring
// while the map's hover target is its artist. The ring fades in and out
// (ease-out, 0.18 s; at once under reduce motion); nothing ticks at rest.
class ArtistGraphPanelRow : public ArtHistoryDetailRow {
    Q_OBJECT

public:
    ArtistGraphPanelRow(QWidget* leading, const QString& title, const std::optional<QString>& subtitle,
                        bool showsChevron, bool centersLeading, std::function<void()> action,
                        QWidget* parent = nullptr);
    ~ArtistGraphPanelRow() override;

    void setHoverLink(ArtistGraphHoverModel* hover, const std::string& artistID);
    bool showsRing() const;
    // The ring's opacity on screen (0…1) and whether it is fading.
    double ringOpacity() const { return ringShown_; }
    bool isRingFading() const { return ringFade_.state() == QAbstractAnimation::Running; }
    static constexpr int ringFadeMilliseconds = 180;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void leaveRow();
    void followRing();

    QPointer<ArtistGraphHoverModel> hover_;
    std::string artistID_;
    QVariantAnimation ringFade_;
    double ringFrom_ = 0;
    double ringShown_ = 0;
    double ringTarget_ = 0;
};

// The leading column of a path's step row: a hairline as tall as the row,
// centred under the portraits of the artist rows above and below it.
class ArtistGraphPathConnector : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 32;
    explicit ArtistGraphPathConnector(QWidget* parent = nullptr);
    QColor lineColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A row of a traced path: a borderless button the width of the panel's
// column, at least 44 high, its label 4 in from either side; a wash in its
// rounded shape under the pointer, a shrink while pressed. The whole
// rectangle takes the click.
class ArtistGraphPathRow : public HoverButton {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 4;
    static constexpr int minimumHeight = 44;
    static constexpr int cornerRadius = 8;
    static constexpr int spacing = 8;

    ArtistGraphPathRow(std::function<void()> action, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// A painter of a traced path: the 32-point face, then the name in the
// caption serif (two lines at most) over the dates and movement (one line).
class ArtistGraphPathArtistRow : public ArtistGraphPathRow {
    Q_OBJECT

public:
    static constexpr int portraitDiameter = 32;
    static constexpr int textSpacing = 4;
    static constexpr int nameMaximumLines = 2;

    ArtistGraphPathArtistRow(QWidget* portrait, const QString& name, const std::optional<QString>& caption,
                             std::function<void()> action, QWidget* parent = nullptr);

    QWidget* portrait() const { return portrait_; }
    QString name() const { return name_; }
    const std::optional<QString>& caption() const { return caption_; }
    // The lines drawn at the row's width, and where.
    QStringList nameLines() const { return geometryFor(width()).name; }
    QString captionLine() const { return geometryFor(width()).caption; }
    QRectF nameRect() const { return geometryFor(width()).nameRect; }
    QRectF captionRect() const { return geometryFor(width()).captionRect; }
    static QFont nameFont();
    static QFont captionFont();

    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QStringList name;
        QString caption;
        QRectF nameRect;
        QRectF captionRect;
        QRect portrait;
        int height = minimumHeight;
    };
    Geometry geometryFor(int width) const;
    void paintLabel(QPainter& painter);

    QWidget* portrait_;
    QString name_;
    std::optional<QString> caption_;
};

// A step of a traced path: the connection between two neighbouring
// painters. The connector runs the row's full height in the portraits'
// column; beside it the kinds and years, then the connection's title (three
// lines at most); a chevron at the trailing edge, centred in the row.
class ArtistGraphPathStepRow : public ArtistGraphPathRow {
    Q_OBJECT

public:
    static constexpr int textSpacing = 4;
    static constexpr int textPadding = 8;  // above and below the texts
    static constexpr int titleMaximumLines = 3;
    static constexpr int chevronSize = 9;

    ArtistGraphPathStepRow(const QString& summary, const std::optional<QString>& title, std::function<void()> action,
                           QWidget* parent = nullptr);

    ArtistGraphPathConnector* connector() const { return connector_; }
    QString summary() const { return summary_; }
    const std::optional<QString>& title() const { return title_; }
    QStringList summaryLines() const { return geometryFor(width()).summary; }
    QStringList titleLines() const { return geometryFor(width()).title; }
    QRectF summaryRect() const { return geometryFor(width()).summaryRect; }
    QRectF titleRect() const { return geometryFor(width()).titleRect; }
    QRectF chevronRect() const { return geometryFor(width()).chevron; }
    static QFont summaryFont();
    static QFont titleFont();

    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QStringList summary;
        QStringList title;
        QRectF summaryRect;
        QRectF titleRect;
        QRectF chevron;
        int height = minimumHeight;
    };
    Geometry geometryFor(int width) const;
    void paintLabel(QPainter& painter);

    ArtistGraphPathConnector* connector_;
    QString summary_;
    std::optional<QString> title_;
};

// Previous, the step counter and Next while the selection is a walk.
class ArtistGraphWalkBar : public QWidget {
    Q_OBJECT

public:
    explicit ArtistGraphWalkBar(QWidget* parent = nullptr);
    void show(const ArtistGraphWalkControlsModel& model, AppLanguage language);
    HoverButton* previousButton() const { return previous_; }
    ArtHistoryDetailProminentButton* nextButton() const { return next_; }
    QLabel* progress() const { return progress_; }
    std::function<void(std::int64_t)> onStep;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HoverButton* previous_;
    ArtHistoryDetailProminentButton* next_;
    QLabel* progress_;
};

class ArtistGraphDetailPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 336;

    ArtistGraphDetailPanel(ArtistGraphScreenController& controller, AppState& app, ArtistGraphHoverModel& hover,
                           QWidget* parent = nullptr);
    ~ArtistGraphDetailPanel() override;

    // Rebuilds the content for the controller's state.
    void rebuild();
    QWidget* content() const { return content_; }
    ArtistGraphWalkBar* walkBar() const { return walkBar_; }
    // The trace picker's popover flag.
    bool showsPathPicker() const { return showsPathPicker_; }
    void showPathPicker(QWidget* anchor, const ArtistGraphTraceSection& section);
    std::int64_t buildCount() const { return builds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildArtist(QVBoxLayout* column, const std::string& artistID);
    void buildConnection(QVBoxLayout* column, const ArtistRelationGraph::Pair& pair);
    void buildPath(QVBoxLayout* column, const std::vector<std::string>& ids);
    void buildWalk(QVBoxLayout* column, const std::vector<std::string>& ids, std::int64_t step);
    void addTraceSection(QVBoxLayout* column, const ArtistGraphTraceSection& section, const QString& rowTitle);
    QWidget* hero(const Artwork* artwork, std::optional<ArtHistoryTimelineAccent> accent, bool opensArtwork,
                  QWidget* caption);
    QWidget* connectionBlock(const ArtHistoryConnection& connection, bool showsTitle);
    QString lineSummary(const ArtistGraphLineSummary& summary) const;
    QString name(const std::string& artistID) const;
    QWidget* portrait(const std::string& artistID, double diameter);

    ArtistGraphScreenController& controller_;
    AppState& app_;
    ArtistGraphHoverModel& hover_;
    OverlayScrollArea* scroll_;
    QWidget* content_ = nullptr;
    ArtistGraphWalkBar* walkBar_;
    ArtHistoryDetailCornerButton* back_;
    ArtHistoryDetailCornerButton* close_;
    QPointer<QWidget> picker_;
    QPointer<PopoverHost> pickerHost_;
    bool showsPathPicker_ = false;
    std::int64_t builds_ = 0;
};

}  // namespace ovra
