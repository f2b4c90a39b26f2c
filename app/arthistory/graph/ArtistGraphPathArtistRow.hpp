#pragma once

#include <optional>

#include "arthistory/graph/ArtistGraphPathRow.hpp"

namespace ovra {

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

}  // namespace ovra
