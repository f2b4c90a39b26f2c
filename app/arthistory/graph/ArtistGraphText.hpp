#pragma once
// The map's text, measured once, laid out once and rasterised once: label
// settings (lines and size), name pictures at a pixel scale and appearance,
// region title sizes and pictures. Safe from any thread: the scene builds
// and tile renders run on workers.

#include <QImage>
#include <QString>

#include <string>

#include "arthistory/graph/model/ArtistGraphLabels.hpp"
#include "arthistory/graph/model/ArtistGraphScene.hpp"

namespace ovra {

namespace ArtistGraphLabelMetrics {
struct Setting {
    std::string lines;  // at most one inserted line break
    SizeD size;
};
constexpr double kMaximumWidth = 112;
Setting setting(const std::string& words, ArtistGraphLabelContent::Role role);
}  // namespace ArtistGraphLabelMetrics

namespace ArtistGraphNamePictures {
// The picture of one label content, from a cache of the most recently used
// within its byte budget (CacheBudgets); a null image for a content that
// cannot be rendered.
QImage picture(const ArtistGraphLabelContent& content, double scale, bool isDark);
void clearCache();
}  // namespace ArtistGraphNamePictures

namespace ArtistGraphRegionMetrics {
// The capsule of a region title: leading inset, dot, gap, title, trailing inset.
SizeD size(const std::string& title);
double titleWidth(const std::string& title);
}  // namespace ArtistGraphRegionMetrics

namespace ArtistGraphRegionTitles {
QImage picture(const std::string& title, bool isEmphasized, double scale, bool isDark);
void clearCache();
}  // namespace ArtistGraphRegionTitles

// Sizes of labels and region titles in the form the scene build takes.
ArtistGraphSceneMetrics artistGraphSceneMetrics();

}  // namespace ovra
