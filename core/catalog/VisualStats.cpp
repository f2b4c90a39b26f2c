#include "catalog/VisualStats.hpp"

#include "support/Hasher.hpp"

namespace ovra {

VisualStats VisualStats::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    VisualStats stats;
    stats.borderPlainness = object.number("borderPlainness");
    stats.meanSaturation = object.number("meanSaturation");
    stats.meanLuminance = object.number("meanLuminance");
    stats.hueWeights = object.optDecode("hueWeights", [](const json::Value& list) {
        return list.array().map([](const json::Value& weight) { return weight.number(); });
    });
    stats.chromaticShare = object.optNumber("chromaticShare");
    stats.perceptualHash = object.optString("perceptualHash");
    return stats;
}

json::OrderedJson VisualStats::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["borderPlainness"] = json::finiteNumber(borderPlainness, "borderPlainness");
    out["meanSaturation"] = json::finiteNumber(meanSaturation, "meanSaturation");
    out["meanLuminance"] = json::finiteNumber(meanLuminance, "meanLuminance");
    json::setOptional(out, "hueWeights", hueWeights, [](const std::vector<double>& weights) {
        json::OrderedJson list = json::OrderedJson::array();
        for (double w : weights) list.push_back(json::finiteNumber(w, "hueWeights"));
        return list;
    });
    json::setOptional(out, "chromaticShare", chromaticShare,
                      [](double share) { return json::finiteNumber(share, "chromaticShare"); });
    json::setOptional(out, "perceptualHash", perceptualHash);
    return out;
}

}  // namespace ovra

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
