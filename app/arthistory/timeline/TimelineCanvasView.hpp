#pragma once
// The timeline canvas: one painted viewport over the render layout. The
// year strip (tick labels, chapter headers) follows the horizontal scroll;
// the body (chapter bands, rules, lifespan rows with faces, moment labels
// and guides) scrolls on both axes. Rows and moments are hit-tested from the
// layout; nothing on the canvas is a widget of its own. Scroll positions are
// doubles snapped to device pixels when drawn.
//
// Wheel over the body scrolls vertically (horizontally with Shift or a
// sideways wheel), over the year strip horizontally; a drag of more than 4
// points pans both ways and is no click.

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/shared/model/ArtHistoryDrag.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "arthistory/timeline/TimelineCanvasAnimations.hpp"
#include "arthistory/timeline/TimelineCanvasItems.hpp"
#include "arthistory/timeline/TimelineCanvasKeyFocus.hpp"
#include "arthistory/timeline/TimelinePaintCache.hpp"
#include "arthistory/timeline/model/ArtHistoryTimelineRenderLayout.hpp"
#include "arthistory/timeline/model/TimelineCanvasKeyboard.hpp"
#include "arthistory/timeline/model/TimelineKeptPlace.hpp"
#include "arthistory/timeline/model/TimelineRowMounting.hpp"
#include "arthistory/timeline/model/TimelineScrollControllers.hpp"
#include "ui/model/PointerFeedback.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

class ArtworkImageProviding;

class TimelineCanvasView : public QWidget {
    Q_OBJECT

public:
    static constexpr double yearStripHeight = 29;
    static constexpr double chapterStripHeight = 36;
    static constexpr double dragThreshold = ArtHistoryDrag::threshold;
    static constexpr double wheelLinePoints = 20;
    static constexpr std::int64_t openingYear = 1874;
    // How far a drawn item may reach past its bounds (a focused bar's glow,
    // a marker beside its button).
    static constexpr double cullMargin = 8;

    explicit TimelineCanvasView(QWidget* parent = nullptr);
    ~TimelineCanvasView() override;

    // The state to draw. Viewport width and display scale are the canvas's
    // own and are filled in here.
    void setInputs(TimelineCanvasInputs inputs);
    const TimelineCanvasInputs& inputs() const { return inputs_; }
    void setImages(ArtworkImageProviding* images) { images_ = images; }

    const ArtHistoryTimelineRenderLayout& layout() const;
    int layoutBuilds() const { return cache_.builds(); }
    ArtHistoryTimelineScale scale() const;

    TimelineHorizontalScrollController& horizontalController() { return horizontal_; }
    TimelineVerticalScrollController& verticalController() { return vertical_; }
    double scrollX() const { return scrollX_; }
    double scrollY() const { return scrollY_; }
    double headerHeight() const;
    double bodyViewportHeight() const;
    // Only the rows near `opening` are drawn, hit and read out while it is
    // set; every row once it is none.
    void setRowMounting(std::optional<TimelineRowMounting::Rect> opening);
    const std::optional<TimelineRowMounting::Rect>& rowMounting() const { return mounting_; }
    bool isRowMounted(const std::string& artistID) const;
    // Device pixels per point the canvas lays out and draws for: the
    // screen's, unless an override draws it as for another screen (previews
    // and pixel tests render it at 1, 1.5 and 2 on any screen).
    double displayScale() const;
    void setDisplayScaleOverride(std::optional<double> scale);
    double documentWidth() const;

    // Centres a year (the opening view asks for 1874), or shows a target:
    // the artist's bar or the connection, left of a panel `trailingOcclusion`
    // wide, revealing the artist's row.
    void centerYear(std::int64_t year, bool animated);
    void showTarget(const ArtHistoryTimelineScrollTarget& target, double trailingOcclusion, bool animated);

    // The row or moment at a point of the widget.
    struct Hit {
        enum class Kind { none, row, moment, chapter } kind = Kind::none;
        std::string artistID;
        std::optional<ArtHistoryTimelineMomentReference> moment;
        std::string chapterID;
    };
    Hit hitTest(QPointF point) const;

    // The accessible items: one per row and moment on the canvas.
    struct AccessibleItem {
        QString name;
        QRectF rect;  // widget coordinates
        bool selected = false;
        // The element the keyboard is on.
        bool focused = false;
        Hit target;
    };
    std::vector<AccessibleItem> accessibleItems() const;
    // The help text of what lies under a point: a row's name and years, a
    // moment's year and title, a chapter's title.
    QString toolTipText(QPointF point) const;
    // The header button of a chapter band, in widget coordinates; empty
    // while the band is out of view.
    QRectF chapterHeaderRect(const std::string& chapterID) const;
    void activate(const Hit& hit);

    // The width of the panel over the canvas's trailing edge: kept places
    // and keyboard moves keep things clear of it.
    void setTrailingOcclusion(double points);
    double trailingOcclusion() const { return occlusion_; }
    // After a change of what the canvas holds: keeps a focus that is still
    // shown in view, else stays on rows (moving to the nearest when none is
    // in view). With `mayMoveX` false the horizontal place stays unless no
    // row lies in the years shown.
    void keepPlace(const ArtHistoryTimelineFocus& focus, bool mayMoveX = true);
    // Whether a row's bar lies in the part of the view clear of the panel.
    bool showsAnyRow() const;
    // The rectangle (document coordinates) of a focus on the canvas; none
    // when it is not shown.
    std::optional<QRectF> focusRect(const ArtHistoryTimelineFocus& focus) const;

    // The element the keyboard is on (rows, moment and chapter buttons);
    // arrows move it, Return or Space presses it.
    const std::optional<TimelineCanvasKeyTarget>& keyTarget() const { return keyTarget_; }
    // The focus's relationship lines as drawn.
    const std::vector<TimelineRelationshipLinePresentation>& relationshipLines() const { return lines_; }
    void setKeyTarget(std::optional<TimelineCanvasKeyTarget> target, bool reveal = true);
    // The focus ring in widget coordinates; empty without keyboard focus.
    QRectF focusRingRect() const;
    std::vector<TimelineChapterHeaderButton> chapterButtons() const;

    // Draw the straightforward way: antialiased paths and text laid out on
    // every frame, no sprites (the measure the cached drawing is held to).
    void setStraightforwardPainting(bool on) { straightforward_ = on; }
    // The key of a moment button ("artist|e|id" or "artist|c|id") and its
    // pointer feedback as drawn now (hover wash, press scale).
    static QString momentKey(const std::string& artistID, const ArtHistoryTimelineMomentReference& moment);
    ControlPointerFeedback momentFeedback(const QString& key);
    // A moment button's title as drawn (elided only when its frame is too
    // narrow); empty for a moment without a label.
    QString momentTitle(const QString& key) const;
    // A row's focus (0…1) and opacity as drawn now: changes of focus ease
    // over 0.18 s.
    double rowFocusAmount(const std::string& artistID);
    double rowOpacity(const std::string& artistID);
    // Timer ticks of the canvas's animations since it was made.
    int animationTicks() const { return animationTicks_; }
    bool isAnimating() const { return animationTimer_.isActive(); }
    TimelinePaintCache& paintCache() { return paint_; }

signals:
    void artistToggled(const QString& artistID);
    void momentActivated(const QString& kind, const QString& id);
    void chapterActivated(const QString& chapterID);
    void backgroundClicked();
    void scrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TimelineCanvasPainter;
    friend class TimelineCanvasKeyFocus;
    class Axis;

    void rebuild();
    std::vector<TimelineRowPresentation> rowPresentations() const;

    void refreshPresentation();
    void ensureText(const TimelineCanvasRow& row) const;
    void viewportChanged();
    void setScroll(double x, double y);
    // Moves the drawn body by whole points where it can, else repaints.
    void scrollBody(double dx, double dy);
    void animateScroll(bool horizontal, double to);
    QRectF visibleDocumentRect() const;
    bool isMounted(const TimelineCanvasRow& row) const;
    double labelTextWidth(const std::string& title, std::int64_t year) const;

    // Animation table: one ticking source, live only while an entry is.
    double animatedValue(const QString& id, double target);
    void setAnimatedTarget(const QString& id, double target, double seconds);
    void setAnimatedTransition(const QString& id, double from, double to, double seconds);
    // Hover and press feedback of the moment buttons (0.12 s).
    void setMomentPointer(const QString& hovered, const QString& pressed);
    void tick();

    std::vector<int> visibleRows(const QRectF& doc) const;

    TimelineCanvasInputs inputs_;
    ArtHistoryTimelineRenderLayoutCache cache_;
    ArtworkImageProviding* images_ = nullptr;
    TimelineHorizontalScrollController horizontal_;
    TimelineVerticalScrollController vertical_;
    std::unique_ptr<Axis> horizontalAxis_;
    std::unique_ptr<Axis> verticalAxis_;
    double scrollX_ = 0;
    double scrollY_ = 0;
    bool hasSize_ = false;
    std::optional<double> scaleOverride_;
    double occlusion_ = 0;
    std::optional<TimelineCanvasKeyTarget> keyTarget_;
    TimelineCanvasKeyFocus keys_{*this};
    std::optional<TimelineRowMounting::Rect> mounting_;

    std::vector<TimelineCanvasRow> rows_;
    // Per profile of the shown timeline, what a row's label needs that no
    // zoom changes (names, years, face, their widths), made when the row is
    // first drawn or read; kept while the timeline, catalog and language are.
    struct ArtistLabel;
    mutable std::vector<ArtistLabel> labels_;
    // Held, so that their addresses name them while the labels are kept.
    std::shared_ptr<const ArtHistoryTimelineProjection> labelsProjection_;
    std::shared_ptr<const ArtworkCatalog> labelsCatalog_;
    AppLanguage labelsLanguage_ = AppLanguage::english;
    // Whether any row of the last presentation was focused or dimmed.
    bool shownRowsHadFocus_ = false;
    // Per lane: indices into rows_, by start x.
    std::vector<std::vector<int>> lanes_;
    std::vector<double> laneTops_;
    std::vector<double> laneBottoms_;
    std::vector<TimelineCanvasMoment> moments_;
    std::vector<TimelineRelationshipLinePresentation> lines_;
    // The relationship lines as drawn (strokes and rings), one narrow
    // picture per line over a band of the document around the view: a
    // focused artist's lines hold thousands of antialiased dashes, which
    // cost a scroll frame more than the rest of the body. Drawn again when
    // the lines, their colours or the display scale change, or the view
    // leaves the band.
    struct LineStrips {
        std::vector<TimelineRelationshipLinePresentation> lines;
        double dpr = 0;
        QRgb color = 0;
        QRgb ground = 0;
        double top = 0;
        double bottom = 0;
        std::vector<std::pair<QPointF, QImage>> strips;  // where each is drawn, in the document
    };
    LineStrips lineStrips_;
    QHash<QString, QString> chapterTitles_;

    TimelinePaintCache paint_;
    bool straightforward_ = false;
    ColorScheme scheme_ = ColorScheme::light;

    std::string hoveredArtist_;
    QString hoveredMoment_;
    QString pressedMoment_;
    std::optional<QPointF> pressPoint_;
    bool dragging_ = false;

    TimelineCanvasAnimations animations_;
    QTimer animationTimer_;
    int animationTicks_ = 0;
    struct ScrollAnimation {
        bool active = false;
        double from = 0, to = 0;
        qint64 start = 0;
    } scrollAnimX_, scrollAnimY_;
};

}  // namespace ovra
