#include "catalog/VisualStatsJson.hpp"

namespace ovra {

template <>
VisualStats fromJson<VisualStats>(const json::Value& value) {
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

json::OrderedJson toJson(const VisualStats& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["borderPlainness"] = json::finiteNumber(record.borderPlainness, "borderPlainness");
    out["meanSaturation"] = json::finiteNumber(record.meanSaturation, "meanSaturation");
    out["meanLuminance"] = json::finiteNumber(record.meanLuminance, "meanLuminance");
    json::setOptional(out, "hueWeights", record.hueWeights, [](const std::vector<double>& weights) {
        json::OrderedJson list = json::OrderedJson::array();
        for (double w : weights) list.push_back(json::finiteNumber(w, "hueWeights"));
        return list;
    });
    json::setOptional(out, "chromaticShare", record.chromaticShare,
                      [](double share) { return json::finiteNumber(share, "chromaticShare"); });
    json::setOptional(out, "perceptualHash", record.perceptualHash);
    return out;
}

}  // namespace ovra
