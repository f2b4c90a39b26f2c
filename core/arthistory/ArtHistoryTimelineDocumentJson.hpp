#pragma once
// Reading and writing the art-history timeline file and its records as JSON.

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtHistoryTimelineText fromJson<ArtHistoryTimelineText>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineText& record);

// JSON: {"type": "event" | "connection", "id": ...}; "id" is read first.
template <>
ArtHistoryTimelineMomentReference fromJson<ArtHistoryTimelineMomentReference>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineMomentReference& record);

template <>
ArtHistoryPortrait fromJson<ArtHistoryPortrait>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryPortrait& record);

template <>
ArtHistoryTimelineDocument::Profile fromJson<ArtHistoryTimelineDocument::Profile>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineDocument::Profile& record);

template <>
ArtHistoryEvent fromJson<ArtHistoryEvent>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryEvent& record);

template <>
ArtHistoryTimelineDocument::Connection fromJson<ArtHistoryTimelineDocument::Connection>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineDocument::Connection& record);

template <>
ArtHistoryTimelineReading fromJson<ArtHistoryTimelineReading>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineReading& record);

template <>
ArtHistoryTimelineChapterVisualExample fromJson<ArtHistoryTimelineChapterVisualExample>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineChapterVisualExample& record);

template <>
ArtHistoryTimelineDocument::ChapterHistoricalImage fromJson<ArtHistoryTimelineDocument::ChapterHistoricalImage>(
    const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineDocument::ChapterHistoricalImage& record);

template <>
ArtHistoryTimelineDocument::Chapter fromJson<ArtHistoryTimelineDocument::Chapter>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineDocument::Chapter& record);

template <>
ArtHistoryTimelineDocument::Editorial fromJson<ArtHistoryTimelineDocument::Editorial>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineDocument::Editorial& record);

template <>
ArtHistoryTimelineDocument fromJson<ArtHistoryTimelineDocument>(const json::Value& value);
json::OrderedJson toJson(const ArtHistoryTimelineDocument& record);

}  // namespace ovra
