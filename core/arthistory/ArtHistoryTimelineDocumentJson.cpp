#include "arthistory/ArtHistoryTimelineDocumentJson.hpp"

#include <string_view>
#include <utility>

#include "catalog/ArtworkJson.hpp"
#include "content/HistoricalSourceImageJson.hpp"

namespace ovra {

namespace {

using Document = ArtHistoryTimelineDocument;
using Text = ArtHistoryTimelineText;
using Portrait = ArtHistoryPortrait;
using Profile = ArtHistoryTimelineDocument::Profile;
using Connection = ArtHistoryTimelineDocument::Connection;
using Chapter = ArtHistoryTimelineDocument::Chapter;
using ChapterHistoricalImage = ArtHistoryTimelineDocument::ChapterHistoricalImage;
using Editorial = ArtHistoryTimelineDocument::Editorial;
using Event = ArtHistoryEvent;
using MomentReference = ArtHistoryTimelineMomentReference;
using Reading = ArtHistoryTimelineReading;
using ChapterVisualExample = ArtHistoryTimelineChapterVisualExample;
using Region = ArtHistoryTimelineRegion;
using Accent = ArtHistoryTimelineAccent;
using EventKind = ArtHistoryTimelineEventKind;
using ConnectionKind = ArtHistoryTimelineConnectionKind;
using ChapterInsightSection = ArtHistoryTimelineChapterInsightSection;
using ChapterScope = ArtHistoryTimelineChapterScope;

}  // namespace

template <>
ArtHistoryTimelineText fromJson<ArtHistoryTimelineText>(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryTimelineText text;
    text.english = object.string("english");
    text.japanese = object.string("japanese");
    return text;
}

json::OrderedJson toJson(const ArtHistoryTimelineText& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["english"] = record.english;
    out["japanese"] = record.japanese;
    return out;
}

template <>
ArtHistoryTimelineMomentReference fromJson<ArtHistoryTimelineMomentReference>(const json::Value& value) {
    const json::Object object = value.object();
    std::string id = object.string("id");
    return {object.enumeration<MomentReference::Kind>("type"), std::move(id)};
}

json::OrderedJson toJson(const ArtHistoryTimelineMomentReference& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["type"] = json::toJson(record.kind);
    out["id"] = record.id;
    return out;
}

template <>
ArtHistoryPortrait fromJson<ArtHistoryPortrait>(const json::Value& value) {
    const json::Object object = value.object();
    switch (object.enumeration<Portrait::Kind>("type")) {
    case Portrait::Kind::catalogArtwork: return ArtHistoryPortrait::catalogArtwork(object.string("artworkID"));
    case Portrait::Kind::remoteArtwork:
        return ArtHistoryPortrait::remoteArtwork(object.decode("artwork", fromJson<Artwork>));
    case Portrait::Kind::unavailable: break;
    }
    return ArtHistoryPortrait::unavailable();
}

json::OrderedJson toJson(const ArtHistoryPortrait& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["type"] = json::toJson(record.kind());
    switch (record.kind()) {
    case ArtHistoryPortrait::Kind::catalogArtwork: out["artworkID"] = record.artworkID(); break;
    case ArtHistoryPortrait::Kind::remoteArtwork:
        out["artwork"] = record.artwork() ? ovra::toJson(*record.artwork()) : json::OrderedJson::object();
        break;
    case ArtHistoryPortrait::Kind::unavailable: break;
    }
    return out;
}

template <>
ArtHistoryTimelineDocument::Profile fromJson<ArtHistoryTimelineDocument::Profile>(const json::Value& value) {
    const json::Object object = value.object();
    Profile profile;
    profile.artistID = object.string("artistID");
    profile.featuredArtworkID = object.string("featuredArtworkID");
    profile.portrait = object.decode("portrait", fromJson<Portrait>);
    profile.movement = object.enumeration<Movement>("movement");
    profile.regions = object.enumerationList<Region>("regions");
    profile.accent = object.enumeration<Accent>("accent");
    profile.shortName = object.optDecode("shortName", fromJson<Text>);
    profile.summary = object.decode("summary", fromJson<Text>);
    return profile;
}

json::OrderedJson toJson(const ArtHistoryTimelineDocument::Profile& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["artistID"] = record.artistID;
    out["featuredArtworkID"] = record.featuredArtworkID;
    out["portrait"] = toJson(record.portrait);
    out["movement"] = json::toJson(record.movement);
    out["regions"] = json::arrayOf(record.regions);
    out["accent"] = json::toJson(record.accent);
    json::setOptional(out, "shortName", record.shortName, [](const Text& t) { return toJson(t); });
    out["summary"] = toJson(record.summary);
    return out;
}

template <>
ArtHistoryEvent fromJson<ArtHistoryEvent>(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryEvent event;
    event.id = object.string("id");
    event.artistID = object.string("artistID");
    event.year = object.int64("year");
    event.kind = object.enumeration<ArtHistoryTimelineEventKind>("kind");
    event.title = object.decode("title", fromJson<ArtHistoryTimelineText>);
    event.summary = object.decode("summary", fromJson<ArtHistoryTimelineText>);
    event.artworkID = object.optString("artworkID");
    event.sourceURL = object.optUrl("sourceURL");
    return event;
}

json::OrderedJson toJson(const ArtHistoryEvent& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["artistID"] = record.artistID;
    out["year"] = record.year;
    out["kind"] = json::toJson(record.kind);
    out["title"] = toJson(record.title);
    out["summary"] = toJson(record.summary);
    json::setOptional(out, "artworkID", record.artworkID);
    json::setOptional(out, "sourceURL", record.sourceURL, [](const Url& u) { return json::toJson(u); });
    return out;
}

template <>
ArtHistoryTimelineDocument::Connection fromJson<ArtHistoryTimelineDocument::Connection>(const json::Value& value) {
    const json::Object object = value.object();
    Connection connection;
    connection.id = object.string("id");
    connection.year = object.int64("year");
    connection.kind = object.enumeration<ConnectionKind>("kind");
    connection.artistIDs = object.stringList("artistIDs");
    connection.featuredArtworkID = object.string("featuredArtworkID");
    connection.title = object.decode("title", fromJson<Text>);
    connection.summary = object.decode("summary", fromJson<Text>);
    connection.sourceURL = object.url("sourceURL");
    return connection;
}

json::OrderedJson toJson(const ArtHistoryTimelineDocument::Connection& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["year"] = record.year;
    out["kind"] = json::toJson(record.kind);
    out["artistIDs"] = record.artistIDs;
    out["featuredArtworkID"] = record.featuredArtworkID;
    out["title"] = toJson(record.title);
    out["summary"] = toJson(record.summary);
    out["sourceURL"] = json::toJson(record.sourceURL);
    return out;
}

template <>
ArtHistoryTimelineReading fromJson<ArtHistoryTimelineReading>(const json::Value& value) {
    const json::Object object = value.object();
    return {object.decode("title", fromJson<ArtHistoryTimelineText>), object.string("publisher"), object.url("url")};
}

json::OrderedJson toJson(const ArtHistoryTimelineReading& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["title"] = toJson(record.title);
    out["publisher"] = record.publisher;
    out["url"] = json::toJson(record.url);
    return out;
}

template <>
ArtHistoryTimelineChapterVisualExample fromJson<ArtHistoryTimelineChapterVisualExample>(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryTimelineChapterVisualExample example;
    example.section = object.enumeration<ArtHistoryTimelineChapterInsightSection>("section");
    example.moment = object.decode("moment", fromJson<ArtHistoryTimelineMomentReference>);
    return example;
}

json::OrderedJson toJson(const ArtHistoryTimelineChapterVisualExample& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["section"] = json::toJson(record.section);
    out["moment"] = toJson(record.moment);
    return out;
}

template <>
ArtHistoryTimelineDocument::ChapterHistoricalImage fromJson<ArtHistoryTimelineDocument::ChapterHistoricalImage>(
    const json::Value& value) {
    const json::Object object = value.object();
    return {object.enumeration<HistoricalContextTopic>("topic"),
            object.decode("image", fromJson<HistoricalSourceImage>)};
}

json::OrderedJson toJson(const ArtHistoryTimelineDocument::ChapterHistoricalImage& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["topic"] = json::toJson(record.topic);
    out["image"] = toJson(record.image);
    return out;
}

template <>
ArtHistoryTimelineDocument::Chapter fromJson<ArtHistoryTimelineDocument::Chapter>(const json::Value& value) {
    const json::Object object = value.object();
    Chapter chapter;
    chapter.scope = object.optEnumeration<ChapterScope>("scope").value_or(ChapterScope::regional);
    chapter.id = object.string("id");
    chapter.regions = object.enumerationList<Region>("regions");
    chapter.startYear = object.int64("startYear");
    chapter.endYear = object.int64("endYear");
    chapter.title = object.decode("title", fromJson<Text>);
    chapter.summary = object.decode("summary", fromJson<Text>);
    chapter.change = object.decode("change", fromJson<Text>);
    chapter.lookFor = object.decode("lookFor", fromJson<Text>);
    chapter.visualExamples = object.list("visualExamples", fromJson<ChapterVisualExample>);
    chapter.historicalImages = object.optList("historicalImages", fromJson<ChapterHistoricalImage>);
    chapter.keyMoments = object.list("keyMoments", fromJson<MomentReference>);
    chapter.furtherReading = object.decode("furtherReading", fromJson<Reading>);
    return chapter;
}

json::OrderedJson toJson(const ArtHistoryTimelineDocument::Chapter& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["scope"] = json::toJson(record.scope);
    out["id"] = record.id;
    out["regions"] = json::arrayOf(record.regions);
    out["startYear"] = record.startYear;
    out["endYear"] = record.endYear;
    out["title"] = toJson(record.title);
    out["summary"] = toJson(record.summary);
    out["change"] = toJson(record.change);
    out["lookFor"] = toJson(record.lookFor);
    out["visualExamples"] = json::arrayOf(record.visualExamples);
    out["historicalImages"] = json::arrayOf(record.historicalImages);
    out["keyMoments"] = json::arrayOf(record.keyMoments);
    out["furtherReading"] = toJson(record.furtherReading);
    return out;
}

template <>
ArtHistoryTimelineDocument::Editorial fromJson<ArtHistoryTimelineDocument::Editorial>(const json::Value& value) {
    const json::Object object = value.object();
    Editorial editorial;
    editorial.chapters = object.list("chapters", fromJson<Chapter>);
    editorial.anchorConnectionIDs = object.stringList("anchorConnectionIDs");
    return editorial;
}

json::OrderedJson toJson(const ArtHistoryTimelineDocument::Editorial& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["chapters"] = json::arrayOf(record.chapters);
    out["anchorConnectionIDs"] = record.anchorConnectionIDs;
    return out;
}

template <>
ArtHistoryTimelineDocument fromJson<ArtHistoryTimelineDocument>(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryTimelineDocument document;
    document.schemaVersion = object.int64("schemaVersion");
    document.startYear = object.int64("startYear");
    document.endYear = object.int64("endYear");
    document.profiles = object.list("profiles", fromJson<Profile>);
    document.events = object.list("events", fromJson<Event>);
    document.connections = object.list("connections", fromJson<Connection>);
    document.editorial = object.decode("editorial", fromJson<Editorial>);
    return document;
}

json::OrderedJson toJson(const ArtHistoryTimelineDocument& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["schemaVersion"] = record.schemaVersion;
    out["startYear"] = record.startYear;
    out["endYear"] = record.endYear;
    out["profiles"] = json::arrayOf(record.profiles);
    out["events"] = json::arrayOf(record.events);
    out["connections"] = json::arrayOf(record.connections);
    out["editorial"] = toJson(record.editorial);
    return out;
}

}  // namespace ovra
