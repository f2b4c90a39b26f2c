#include "catalog/VisualStats.hpp"

#include "support/Hasher.hpp"

namespace ovra {}  // namespace ovra

std::size_t std::hash<ovra::VisualStats>::operator()(const ovra::VisualStats& s) const noexcept {
    return ovra::Hasher()
        .combine(s.borderPlainness)
        .combine(s.meanSaturation)
        .combine(s.meanLuminance)
        .combine(s.hueWeights)
        .combine(s.chromaticShare)
        .combine(s.perceptualHash)
        .value();
}
