#pragma once

#include <QWidget>

namespace ovra {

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

}  // namespace ovra
