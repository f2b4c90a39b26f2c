#pragma once
// The fixed texts of the close-look viewer, the context and attribute guide
// sheets, the historical image cards and inspector and the places map, each
// in English and Japanese, in one table that can be listed.

#include <QString>

#include <array>

#include "catalog/AppLanguage.hpp"

namespace ovra {

enum class ViewerText {
    // Shared by several viewers.
    close,
    zoomIn,
    zoomOut,
    source,
    openImageSource,
    // The close-look viewer.
    monocularHint,
    resetToTwice,
    couldntLoadImage,
    artworkThroughMonocular,
    monocularAccessibleHelp,
    lookLeft,
    lookRight,
    lookUp,
    lookDown,
    // The context sheet.
    backgroundOfThisWork,
    seeItInWorksSameMovement,
    seeItInWorksConnected,
    thisWork,
    sources,
    // The attribute guide sheet.
    attributeGuide,
    guideNotWritten,
    whatToLookFor,
    whatItUsuallyMeans,
    whereItComesFrom,
    whoIsKnownByIt,
    // The historical image inspector and its cards.
    tryAgain,
    descriptionAndSource,
    fitWholeImage,
    inspectorHint,
    backToImage,
    loadingDetailedImage,
    detailedImageLoaded,
    couldntLoadTheDetailedImage,
    viewLeftArea,
    viewRightArea,
    viewUpperArea,
    viewLowerArea,
    enlargeDocument,
    historicalImageLoaded,
    historicalImageUnavailable,
    historicalImageLoading,
    // The places map.
    coordinates,
    mapPicturesNeedNetwork,
};

struct ViewerTextEntry {
    ViewerText id;
    const char* english;
    const char* japanese;
};

// Every entry, in the order of the enumeration.
const std::array<ViewerTextEntry, 43>& viewerTextTable();

// The text in the language.
QString viewerText(ViewerText id, AppLanguage language);

}  // namespace ovra
