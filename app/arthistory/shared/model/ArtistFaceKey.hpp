#pragma once
// What a rendered face disc depends on, and the text it is cached under.

#include <string>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "arthistory/shared/model/ArtistFaceBundle.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

struct ArtistFaceKey {
    std::string artworkID;
    ArtistFaceAnchor anchor = ArtistFaceAnchor::center;
    ArtHistoryTimelineAccent accent = ArtHistoryTimelineAccent::azure;
    ColorScheme colorScheme = ColorScheme::light;
    // Device pixels per point.
    int scale = 1;

    bool operator==(const ArtistFaceKey&) const = default;

    // "a1024|top|azure|dark|2".
    std::string text() const;

    // The scale a disc is drawn at for a display scale: rounded up, 1…3.
    static int discScale(double devicePixelRatio);
};

}  // namespace ovra
