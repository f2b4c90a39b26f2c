#pragma once
// The fixed texts of the close-look viewer, the context and attribute guide
// sheets, the historical image cards and inspector and the places map, each
// in English and Japanese,.

#include "localization/TextTable.hpp"

namespace ovra {

enum class ViewerText {
    // Shared by several viewers.
    zoomIn,
    zoomOut,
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

template <>
std::span<const TextRow<ViewerText>> textRows<ViewerText>();

}  // namespace ovra
