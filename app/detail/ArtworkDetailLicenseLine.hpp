#pragma once
// The image-rights line: the attribution as plain text, then " · " and the
// source page's title as a link. Both runs are escaped, never read as markup;
// the link goes through ExternalLink (web pages only).

#include <QLabel>

#include "detail/model/DetailInfoText.hpp"

namespace ovra {

class ArtworkDetailLicenseLine : public QLabel {
    Q_OBJECT

public:
    explicit ArtworkDetailLicenseLine(QWidget* parent = nullptr);

    void setLine(const ArtworkRightsLine& line);
    const ArtworkRightsLine& line() const { return line_; }

    // The rich text shown for a line.
    static QString html(const ArtworkRightsLine& line, const QColor& linkColor);

private:
    ArtworkRightsLine line_;
};

}  // namespace ovra
