#pragma once
// The artist header above the gallery grid when the results are one
// artist's works: round portrait, name, detail line with the biography's
// source, the biography, and links to the timeline and the artist graph.

#include <QWidget>

#include <optional>
#include <stop_token>

#include "catalog/ArtistProfile.hpp"

class QLabel;

namespace ovra {

class ArtworkImageProviding;
class CatalogHolder;
class LanguageState;
class NavigationState;
class ArtworkImageLoader;
class UnderlineLink;

class ArtistDetailHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int portraitSize = 56;
    static constexpr int biographyWidth = 640;

    explicit ArtistDetailHeader(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                NavigationState& navigation, ArtworkImageProviding* images, QWidget* parent = nullptr);
    ~ArtistDetailHeader() override;

    void setProfile(const ArtistProfile& profile);
    const std::optional<ArtistProfile>& profile() const { return profile_; }
    void retext();

    QLabel* portrait() const { return portrait_; }
    QLabel* name() const { return name_; }
    QLabel* detailLine() const { return detail_; }
    QLabel* biography() const { return bio_; }
    // The source as a link (web addresses only) or as plain text.
    UnderlineLink* sourceLink() const { return sourceLink_; }
    QLabel* sourceText() const { return sourceText_; }
    UnderlineLink* timelineLink() const { return timeline_; }
    UnderlineLink* graphLink() const { return graph_; }

private:
    void loadPortrait();
    void showPortrait();

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    NavigationState& navigation_;
    ArtworkImageProviding* images_;
    std::optional<ArtistProfile> profile_;
    std::optional<std::string> portraitID_;
    QString sourceAddress_;
    QLabel* portrait_;
    QLabel* name_;
    QLabel* detail_;
    UnderlineLink* sourceLink_;
    QLabel* sourceText_;
    QLabel* bio_;
    QWidget* timelineBox_;
    QWidget* graphBox_;
    UnderlineLink* timeline_;
    UnderlineLink* graph_;
    ArtworkImageLoader* loader_;
    std::stop_source stop_;
};

}  // namespace ovra
