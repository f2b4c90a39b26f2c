#pragma once

#include <optional>

#include "arthistory/graph/ArtistGraphPathConnector.hpp"
#include "arthistory/graph/ArtistGraphPathRow.hpp"

namespace ovra {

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

}  // namespace ovra
