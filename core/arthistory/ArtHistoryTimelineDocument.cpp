#include "arthistory/ArtHistoryTimelineDocument.hpp"

#include <utility>

#include "catalog/ArtworkJson.hpp"
#include "support/Json.hpp"

namespace ovra {

namespace {

template <class T>
json::OrderedJson listToJson(const std::vector<T>& items) {
    json::OrderedJson out = json::OrderedJson::array();
    for (const auto& item : items) out.push_back(item.toJson());
    return out;
}

template <RawEnum E>
json::OrderedJson enumListToJson(const std::vector<E>& items) {
    json::OrderedJson out = json::OrderedJson::array();
    for (E item : items) out.push_back(json::toJson(item));
    return out;
}

// Reads a tag string that must be one of `names`; returns its index.
template <std::size_t N>
std::size_t tagIndex(const json::Object& object, std::string_view key, const std::array<std::string_view, N>& names) {
    return object.decode(key, [&](const json::Value& value) {
        const std::string_view raw = value.rawString();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == raw) return i;
        }
        throw json::JsonError({}, "unknown value \"" + std::string(raw) + "\"");
    });
}

}  // namespace

// MARK: Text and moment references

ArtHistoryTimelineText ArtHistoryTimelineText::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryTimelineText text;
    text.english = object.string("english");
    text.japanese = object.string("japanese");
    return text;
}

json::OrderedJson ArtHistoryTimelineText::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["english"] = english;
    out["japanese"] = japanese;
    return out;
}

ArtHistoryTimelineMomentReference ArtHistoryTimelineMomentReference::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    std::string id = object.string("id");
    static constexpr std::array<std::string_view, 2> kinds{"event", "connection"};
    const std::size_t kind = tagIndex(object, "type", kinds);
    return {kind == 0 ? Kind::event : Kind::connection, std::move(id)};
}

json::OrderedJson ArtHistoryTimelineMomentReference::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["type"] = kind == Kind::event ? "event" : "connection";
    out["id"] = id;
    return out;
}

// MARK: Portrait

ArtHistoryPortrait ArtHistoryPortrait::catalogArtwork(std::string artworkID) {
    ArtHistoryPortrait portrait;
    portrait.kind_ = Kind::catalogArtwork;
    portrait.artworkID_ = std::move(artworkID);
    return portrait;
}

ArtHistoryPortrait ArtHistoryPortrait::remoteArtwork(Artwork artwork) {
    ArtHistoryPortrait portrait;
    portrait.kind_ = Kind::remoteArtwork;
    portrait.artwork_ = std::move(artwork);
    return portrait;
}

ArtHistoryPortrait ArtHistoryPortrait::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    static constexpr std::array<std::string_view, 3> kinds{"catalogArtwork", "remoteArtwork", "unavailable"};
    switch (tagIndex(object, "type", kinds)) {
    case 0:
        return catalogArtwork(object.string("artworkID"));
    case 1:
        return remoteArtwork(object.decode("artwork", [](const json::Value& v) { return ovra::fromJson<Artwork>(v); }));
    default:
        return unavailable();
    }
}

json::OrderedJson ArtHistoryPortrait::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    switch (kind_) {
    case Kind::catalogArtwork:
        out["type"] = "catalogArtwork";
        out["artworkID"] = artworkID_;
        break;
    case Kind::remoteArtwork:
        out["type"] = "remoteArtwork";
        out["artwork"] = artwork_ ? ovra::toJson(*artwork_) : json::OrderedJson::object();
        break;
    case Kind::unavailable:
        out["type"] = "unavailable";
        break;
    }
    return out;
}

// MARK: Records

ArtHistoryTimelineDocument::Profile ArtHistoryTimelineDocument::Profile::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Profile profile;
    profile.artistID = object.string("artistID");
    profile.featuredArtworkID = object.string("featuredArtworkID");
    profile.portrait = object.decode("portrait", [](const json::Value& v) { return Portrait::fromJson(v); });
    profile.movement = object.enumeration<Movement>("movement");
    profile.regions = object.enumerationList<Region>("regions");
    profile.accent = object.enumeration<Accent>("accent");
    profile.shortName = object.optDecode("shortName", [](const json::Value& v) { return Text::fromJson(v); });
    profile.summary = object.decode("summary", [](const json::Value& v) { return Text::fromJson(v); });
    return profile;
}

json::OrderedJson ArtHistoryTimelineDocument::Profile::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["artistID"] = artistID;
    out["featuredArtworkID"] = featuredArtworkID;
    out["portrait"] = portrait.toJson();
    out["movement"] = json::toJson(movement);
    out["regions"] = enumListToJson(regions);
    out["accent"] = json::toJson(accent);
    json::setOptional(out, "shortName", shortName, [](const Text& t) { return t.toJson(); });
    out["summary"] = summary.toJson();
    return out;
}

ArtHistoryEvent ArtHistoryEvent::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryEvent event;
    event.id = object.string("id");
    event.artistID = object.string("artistID");
    event.year = object.int64("year");
    event.kind = object.enumeration<ArtHistoryTimelineEventKind>("kind");
    event.title = object.decode("title", [](const json::Value& v) { return ArtHistoryTimelineText::fromJson(v); });
    event.summary = object.decode("summary", [](const json::Value& v) { return ArtHistoryTimelineText::fromJson(v); });
    event.artworkID = object.optString("artworkID");
    event.sourceURL = object.optUrl("sourceURL");
    return event;
}

json::OrderedJson ArtHistoryEvent::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["artistID"] = artistID;
    out["year"] = year;
    out["kind"] = json::toJson(kind);
    out["title"] = title.toJson();
    out["summary"] = summary.toJson();
    json::setOptional(out, "artworkID", artworkID);
    json::setOptional(out, "sourceURL", sourceURL, [](const Url& u) { return json::toJson(u); });
    return out;
}

ArtHistoryTimelineDocument::Connection ArtHistoryTimelineDocument::Connection::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Connection connection;
    connection.id = object.string("id");
    connection.year = object.int64("year");
    connection.kind = object.enumeration<ConnectionKind>("kind");
    connection.artistIDs = object.stringList("artistIDs");
    connection.featuredArtworkID = object.string("featuredArtworkID");
    connection.title = object.decode("title", [](const json::Value& v) { return Text::fromJson(v); });
    connection.summary = object.decode("summary", [](const json::Value& v) { return Text::fromJson(v); });
    connection.sourceURL = object.url("sourceURL");
    return connection;
}

json::OrderedJson ArtHistoryTimelineDocument::Connection::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["year"] = year;
    out["kind"] = json::toJson(kind);
    out["artistIDs"] = artistIDs;
    out["featuredArtworkID"] = featuredArtworkID;
    out["title"] = title.toJson();
    out["summary"] = summary.toJson();
    out["sourceURL"] = json::toJson(sourceURL);
    return out;
}

ArtHistoryTimelineReading ArtHistoryTimelineReading::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    return {object.decode("title", [](const json::Value& v) { return ArtHistoryTimelineText::fromJson(v); }),
            object.string("publisher"), object.url("url")};
}

json::OrderedJson ArtHistoryTimelineReading::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["title"] = title.toJson();
    out["publisher"] = publisher;
    out["url"] = json::toJson(url);
    return out;
}

ArtHistoryTimelineChapterVisualExample ArtHistoryTimelineChapterVisualExample::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryTimelineChapterVisualExample example;
    example.section = object.enumeration<ArtHistoryTimelineChapterInsightSection>("section");
    example.moment =
        object.decode("moment", [](const json::Value& v) { return ArtHistoryTimelineMomentReference::fromJson(v); });
    return example;
}

json::OrderedJson ArtHistoryTimelineChapterVisualExample::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["section"] = json::toJson(section);
    out["moment"] = moment.toJson();
    return out;
}

ArtHistoryTimelineDocument::ChapterHistoricalImage ArtHistoryTimelineDocument::ChapterHistoricalImage::fromJson(
    const json::Value& value) {
    const json::Object object = value.object();
    return {object.enumeration<HistoricalContextTopic>("topic"),
            object.decode("image", [](const json::Value& v) { return HistoricalSourceImage::fromJson(v); })};
}

json::OrderedJson ArtHistoryTimelineDocument::ChapterHistoricalImage::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["topic"] = json::toJson(topic);
    out["image"] = image.toJson();
    return out;
}

ArtHistoryTimelineDocument::Chapter ArtHistoryTimelineDocument::Chapter::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Chapter chapter;
    chapter.scope = object.optEnumeration<ChapterScope>("scope").value_or(ChapterScope::regional);
    chapter.id = object.string("id");
    chapter.regions = object.enumerationList<Region>("regions");
    chapter.startYear = object.int64("startYear");
    chapter.endYear = object.int64("endYear");
    auto text = [](const json::Value& v) { return Text::fromJson(v); };
    chapter.title = object.decode("title", text);
    chapter.summary = object.decode("summary", text);
    chapter.change = object.decode("change", text);
    chapter.lookFor = object.decode("lookFor", text);
    chapter.visualExamples =
        object.list("visualExamples", [](const json::Value& v) { return ChapterVisualExample::fromJson(v); });
    chapter.historicalImages =
        object.optList("historicalImages", [](const json::Value& v) { return ChapterHistoricalImage::fromJson(v); });
    chapter.keyMoments = object.list("keyMoments", [](const json::Value& v) { return MomentReference::fromJson(v); });
    chapter.furtherReading = object.decode("furtherReading", [](const json::Value& v) { return Reading::fromJson(v); });
    return chapter;
}

json::OrderedJson ArtHistoryTimelineDocument::Chapter::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["scope"] = json::toJson(scope);
    out["id"] = id;
    out["regions"] = enumListToJson(regions);
    out["startYear"] = startYear;
    out["endYear"] = endYear;
    out["title"] = title.toJson();
    out["summary"] = summary.toJson();
    out["change"] = change.toJson();
    out["lookFor"] = lookFor.toJson();
    out["visualExamples"] = listToJson(visualExamples);
    out["historicalImages"] = listToJson(historicalImages);
    out["keyMoments"] = listToJson(keyMoments);
    out["furtherReading"] = furtherReading.toJson();
    return out;
}

ArtHistoryTimelineDocument::Editorial ArtHistoryTimelineDocument::Editorial::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Editorial editorial;
    editorial.chapters = object.list("chapters", [](const json::Value& v) { return Chapter::fromJson(v); });
    editorial.anchorConnectionIDs = object.stringList("anchorConnectionIDs");
    return editorial;
}

json::OrderedJson ArtHistoryTimelineDocument::Editorial::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["chapters"] = listToJson(chapters);
    out["anchorConnectionIDs"] = anchorConnectionIDs;
    return out;
}

// MARK: Document

ArtHistoryTimelineDocument ArtHistoryTimelineDocument::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtHistoryTimelineDocument document;
    document.schemaVersion = object.int64("schemaVersion");
    document.startYear = object.int64("startYear");
    document.endYear = object.int64("endYear");
    document.profiles = object.list("profiles", [](const json::Value& v) { return Profile::fromJson(v); });
    document.events = object.list("events", [](const json::Value& v) { return Event::fromJson(v); });
    document.connections = object.list("connections", [](const json::Value& v) { return Connection::fromJson(v); });
    document.editorial = object.decode("editorial", [](const json::Value& v) { return Editorial::fromJson(v); });
    return document;
}

json::OrderedJson ArtHistoryTimelineDocument::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["schemaVersion"] = schemaVersion;
    out["startYear"] = startYear;
    out["endYear"] = endYear;
    out["profiles"] = listToJson(profiles);
    out["events"] = listToJson(events);
    out["connections"] = listToJson(connections);
    out["editorial"] = editorial.toJson();
    return out;
}

ArtHistoryTimelineDocument ArtHistoryTimelineDocument::decode(std::string_view bytes) {
    ArtHistoryTimelineDocument document =
        json::decode(bytes, [](const json::Value& root) { return ArtHistoryTimelineDocument::fromJson(root); });
    std::vector<std::string> issues = document.validationIssues();
    if (!issues.empty()) throw ValidationError("The art-history timeline is inconsistent:", std::move(issues));
    return document;
}

}  // namespace ovra
