#pragma once
// Where the crop dialog gets the artwork's thumbnail from.

#include <QFuture>
#include <QImage>

#include "catalog/Artwork.hpp"
#include "images/ImageLoadPriority.hpp"

namespace ovra {

class CropImageSource {
public:
    virtual ~CropImageSource() = default;
    virtual QFuture<QImage> thumbnail(const Artwork& artwork, ImageLoadPriority priority) = 0;
};

}  // namespace ovra
