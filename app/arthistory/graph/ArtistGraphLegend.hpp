#pragma once
// The key of the map's three line styles, laid over a corner of the map: a
// capsule with a sample stroke and a word for each style. It takes no clicks
// or hover (they reach the map beneath) and reads as one element, "Line
// styles", whose value lists the three words.

#include <QWidget>

#include "arthistory/graph/model/ArtistGraph.hpp"
#include "catalog/AppLanguage.hpp"

namespace ovra {

class ArtistGraphLegend : public QWidget {
    Q_OBJECT

public:
    explicit ArtistGraphLegend(QWidget* parent = nullptr);

    void setLanguage(AppLanguage language);
    AppLanguage language() const { return language_; }
    QSize sizeHint() const override;

    // The styles in the order they are listed, each with its text.
    std::vector<std::pair<ArtistGraphLineStyle, QString>> entries() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppLanguage language_ = AppLanguage::english;
};

}  // namespace ovra
