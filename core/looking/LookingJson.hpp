#pragma once
// JSON forms of the looking experiences: the learner journals and progress,
// and the two resource files. Reading follows the strict rules of
// support/Json.hpp; writing keeps each record's key order, leaves absent
// optional fields out and fails on a number that is not finite (nothing is
// written then).

#include <string>
#include <string_view>
#include <vector>

#include "looking/ExpandedLookRecord.hpp"
#include "looking/GuidedLook.hpp"
#include "looking/GuidedLookRecord.hpp"
#include "looking/SeeingPath.hpp"
#include "looking/SeeingPathProgress.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra::looking {

// Decoding clamps into [0, 1] as construction does.
LookingPoint decodeLookingPoint(const json::Value& value);
json::OrderedJson encode(const LookingPoint& point);

ExpandedLookRecord decodeExpandedLookRecord(const json::Value& value);
json::OrderedJson encode(const ExpandedLookRecord& record);
ExpandedLookJournal decodeExpandedLookJournal(std::string_view bytes);
std::string encode(const ExpandedLookJournal& journal);

GuidedLook decodeGuidedLook(const json::Value& value);
json::OrderedJson encode(const GuidedLook& look);
json::OrderedJson encode(const GuidedLook::ToolStep& step);
// The "artworks" map of a guided-looks file. Keys are normalised to NFC; of
// two members with the same key the first is kept.
GuidedLookCatalog::Map decodeGuidedLookFile(std::string_view bytes);
std::string encodeGuidedLookFile(const GuidedLookCatalog::Map& looks);

GuidedLookRecord::Point decodePoint(const json::Value& value);
json::OrderedJson encode(const GuidedLookRecord::Point& point);
GuidedLookRecord decodeGuidedLookRecord(const json::Value& value);
json::OrderedJson encode(const GuidedLookRecord& record);
GuidedLookJournal decodeGuidedLookJournal(std::string_view bytes);
std::string encode(const GuidedLookJournal& journal);

// The session role also reads the older word "challenge" (as multipleViews).
SeeingPathSessionRole decodeSessionRole(const json::Value& value);
SeeingPath decodeSeeingPath(const json::Value& value);
json::OrderedJson encode(const SeeingPath& path);
std::vector<SeeingPath> decodeSeeingPathFile(std::string_view bytes);
std::string encodeSeeingPathFile(const std::vector<SeeingPath>& paths);

SeeingPathSessionRecord decodeSeeingPathSessionRecord(const json::Value& value);
json::OrderedJson encode(const SeeingPathSessionRecord& record);
SeeingPathProgress decodeSeeingPathProgress(std::string_view bytes);
std::string encode(const SeeingPathProgress& progress);

}  // namespace ovra::looking
