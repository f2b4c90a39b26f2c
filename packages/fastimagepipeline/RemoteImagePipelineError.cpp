#include "fastimagepipeline/RemoteImagePipelineError.hpp"

namespace ovra {

const char* RemoteImagePipelineError::what() const noexcept {
    switch (kind_) {
    case Kind::badResponse: return "badResponse";
    case Kind::invalidImageData: return "invalidImageData";
    case Kind::decodeFailed: return "decodeFailed";
    case Kind::missingPersistentSource: return "missingPersistentSource";
    }
    return "pipeline error";
}

}  // namespace ovra
