#pragma once
// The floating list of suggestions under the gallery search field. It lives
// in the window's own widget tree, never as a separate window, so the field
// keeps the keyboard focus while it shows.

#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkSearchSuggestion.hpp"

class QGraphicsDropShadowEffect;

namespace ovra {

class HoverButton;

class GallerySuggestionList : public QFrame {
    Q_OBJECT

public:
    static constexpr int width = 340;
    static constexpr int offsetBelowField = 36;

    explicit GallerySuggestionList(QWidget* parent = nullptr);

    void show(const std::vector<ArtworkSearchSuggestion>& suggestions, const std::optional<std::string>& selectedID,
              AppLanguage language);
    HoverButton* row(const std::string& id) const;

signals:
    void hovered(const std::string& id);
    void picked(const ArtworkSearchSuggestion& suggestion);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShadow();

    QGraphicsDropShadowEffect* shadow_ = nullptr;
    std::vector<HoverButton*> rows_;
    std::vector<std::string> shownIDs_;
    AppLanguage shownLanguage_ = AppLanguage::english;
};

}  // namespace ovra
