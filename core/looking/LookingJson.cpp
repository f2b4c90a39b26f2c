#include "looking/LookingJson.hpp"

#include <utility>

#include "support/Text.hpp"
#include "content/LocalizedTextJson.hpp"
#include "content/SourceLinkJson.hpp"

namespace ovra::looking {

namespace {

json::OrderedJson encodePoint(const GuidedLookRecord::Point& point) { return encode(point); }

json::OrderedJson encodePoints(const std::vector<GuidedLookRecord::Point>& points) {
    json::OrderedJson out = json::OrderedJson::array();
    for (const auto& point : points) out.push_back(encode(point));
    return out;
}

template <RawEnum E>
json::OrderedJson enumJson(const E& value) {
    return json::toJson(value);
}

json::OrderedJson textJson(const LocalizedText& text) { return toJson(text); }

json::OrderedJson stringListJson(const std::vector<std::string>& values) {
    json::OrderedJson out = json::OrderedJson::array();
    for (const std::string& value : values) out.push_back(value);
    return out;
}

double dateSeconds(ReferenceDate date, std::string_view what) {
    return json::finiteNumber(date.secondsSince2001, what);
}

}  // namespace

// Looking points and expanded-look records

LookingPoint decodeLookingPoint(const json::Value& value) {
    const json::Object object = value.object();
    return LookingPoint(object.number("x"), object.number("y"));
}

json::OrderedJson encode(const LookingPoint& point) {
    json::OrderedJson out = json::OrderedJson::object();
    out["x"] = json::finiteNumber(point.x(), "x");
    out["y"] = json::finiteNumber(point.y(), "y");
    return out;
}

ExpandedLookRecord decodeExpandedLookRecord(const json::Value& value) {
    const json::Object object = value.object();
    const Uuid id = object.decode("id", [](const json::Value& v) {
        const std::string_view raw = v.rawString();
        auto parsed = Uuid::parse(raw);
        if (!parsed) throw json::JsonError({}, "not a UUID: \"" + std::string(raw) + "\"");
        return *parsed;
    });
    return ExpandedLookRecord::stored(id, object.enumeration<ExpandedLookKind>("kind"), object.stringList("artworkIDs"),
                                      object.string("experienceID"), object.optString("initialResponse"),
                                      object.optString("finalResponse"), object.optString("selection"),
                                      object.optString("secondarySelection"),
                                      object.optDecode("point", decodeLookingPoint), object.optString("attachmentName"),
                                      ReferenceDate{object.number("completedAt")});
}

json::OrderedJson encode(const ExpandedLookRecord& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id().text();
    out["kind"] = json::toJson(record.kind());
    out["artworkIDs"] = stringListJson(record.artworkIDs());
    out["experienceID"] = record.experienceID();
    json::setOptional(out, "initialResponse", record.initialResponse());
    json::setOptional(out, "finalResponse", record.finalResponse());
    json::setOptional(out, "selection", record.selection());
    json::setOptional(out, "secondarySelection", record.secondarySelection());
    json::setOptional(out, "point", record.point(), [](const LookingPoint& p) { return encode(p); });
    json::setOptional(out, "attachmentName", record.attachmentName());
    out["completedAt"] = dateSeconds(record.completedAt(), "completedAt");
    return out;
}

namespace {

// A journal's JSON form: {"records": [...]} in saved order.
template <class Journal, class Record>
Journal decodeJournal(std::string_view bytes, Record (*decodeRecord)(const json::Value&)) {
    return json::decode(bytes,
                        [&](const json::Value& root) { return Journal(root.object().list("records", decodeRecord)); });
}

template <class Journal>
std::string encodeJournal(const Journal& journal) {
    json::OrderedJson records = json::OrderedJson::array();
    for (const auto& record : journal.records()) records.push_back(encode(record));
    json::OrderedJson out = json::OrderedJson::object();
    out["records"] = std::move(records);
    return json::dump(out);
}

}  // namespace

ExpandedLookJournal decodeExpandedLookJournal(std::string_view bytes) {
    return decodeJournal<ExpandedLookJournal>(bytes, decodeExpandedLookRecord);
}

std::string encode(const ExpandedLookJournal& journal) { return encodeJournal(journal); }

// Guided looks

namespace {

GuidedLook::AttentionPoint decodeAttentionPoint(const json::Value& value) {
    const json::Object object = value.object();
    return GuidedLook::AttentionPoint{object.string("id"), object.number("x"), object.number("y"),
                                      object.decode("note", fromJson<LocalizedText>)};
}

GuidedLook::ToolStep decodeToolStep(const json::Value& value) {
    const json::Object object = value.object();
    return GuidedLook::ToolStep{object.string("id"),
                                object.enumeration<LookingToolKind>("kind"),
                                object.decode("prompt", fromJson<LocalizedText>),
                                object.decode("observation", fromJson<LocalizedText>),
                                object.optDecode("interpretation", fromJson<LocalizedText>),
                                object.optNumber("x"),
                                object.optNumber("y")};
}

GuidedLook::Background decodeBackground(const json::Value& value) {
    const json::Object object = value.object();
    return GuidedLook::Background{object.enumeration<GuidedLookBackgroundKind>("kind"),
                                  object.decode("fact", fromJson<LocalizedText>),
                                  object.decode("invitation", fromJson<LocalizedText>)};
}

}  // namespace

GuidedLook decodeGuidedLook(const json::Value& value) {
    const json::Object object = value.object();
    return GuidedLook{object.list("attentionPoints", decodeAttentionPoint), object.list("tools", decodeToolStep),
                      object.decode("background", decodeBackground),
                      object.decode("closingPrompt", fromJson<LocalizedText>),
                      object.list("sources", fromJson<SourceLink>)};
}

json::OrderedJson encode(const GuidedLook::ToolStep& step) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = step.id;
    out["kind"] = json::toJson(step.kind);
    out["prompt"] = toJson(step.prompt);
    out["observation"] = toJson(step.observation);
    json::setOptional(out, "interpretation", step.interpretation, textJson);
    json::setOptional(out, "x", step.x, [](double x) { return json::finiteNumber(x, "x"); });
    json::setOptional(out, "y", step.y, [](double y) { return json::finiteNumber(y, "y"); });
    return out;
}

json::OrderedJson encode(const GuidedLook& look) {
    json::OrderedJson points = json::OrderedJson::array();
    for (const auto& point : look.attentionPoints) {
        json::OrderedJson p = json::OrderedJson::object();
        p["id"] = point.id;
        p["x"] = json::finiteNumber(point.x, "x");
        p["y"] = json::finiteNumber(point.y, "y");
        p["note"] = toJson(point.note);
        points.push_back(std::move(p));
    }
    json::OrderedJson tools = json::OrderedJson::array();
    for (const auto& step : look.tools) tools.push_back(encode(step));
    json::OrderedJson background = json::OrderedJson::object();
    background["kind"] = json::toJson(look.background.kind);
    background["fact"] = toJson(look.background.fact);
    background["invitation"] = toJson(look.background.invitation);

    json::OrderedJson out = json::OrderedJson::object();
    out["attentionPoints"] = std::move(points);
    out["tools"] = std::move(tools);
    out["background"] = std::move(background);
    out["closingPrompt"] = toJson(look.closingPrompt);
    out["sources"] = json::arrayOf(look.sources);
    return out;
}

GuidedLookCatalog::Map decodeGuidedLookFile(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) {
        GuidedLookCatalog::Map looks;
        root.object().decode("artworks", [&](const json::Value& artworks) {
            artworks.object().forEach([&](std::string_view key, const json::Value& look) {
                std::string id = text::nfc(key);
                GuidedLook decoded = decodeGuidedLook(look);
                looks.try_emplace(std::move(id), std::move(decoded));
            });
            return 0;
        });
        return looks;
    });
}

std::string encodeGuidedLookFile(const GuidedLookCatalog::Map& looks) {
    json::OrderedJson artworks = json::OrderedJson::object();
    for (const auto& [id, look] : looks) artworks[id] = encode(look);
    json::OrderedJson out = json::OrderedJson::object();
    out["artworks"] = std::move(artworks);
    return json::dump(out);
}

// Guided-look records

GuidedLookRecord::Point decodePoint(const json::Value& value) {
    const json::Object object = value.object();
    return GuidedLookRecord::Point{object.number("x"), object.number("y")};
}

json::OrderedJson encode(const GuidedLookRecord::Point& point) {
    json::OrderedJson out = json::OrderedJson::object();
    out["x"] = json::finiteNumber(point.x, "x");
    out["y"] = json::finiteNumber(point.y, "y");
    return out;
}

GuidedLookRecord decodeGuidedLookRecord(const json::Value& value) {
    const json::Object object = value.object();
    return GuidedLookRecord::stored(
        object.string("artworkId"), object.optDecode("firstGlance", decodePoint),
        object.optEnumeration<FirstGlanceReason>("firstGlanceReason"),
        object.optEnumeration<ImpressionWord>("impression"), object.optString("note"),
        object.enumerationList<LookingToolKind>("tools"), object.optString("reframeInitialResponse"),
        object.optString("reframeFinalResponse"), object.optEnumeration<ReframeContext>("reframeContext"),
        object.optEnumeration<ReframeChange>("reframeChange"), ReferenceDate{object.number("completedAt")});
}

json::OrderedJson encode(const GuidedLookRecord& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["artworkId"] = record.artworkId();
    json::setOptional(out, "firstGlance", record.firstGlance(), encodePoint);
    json::setOptional(out, "firstGlanceReason", record.firstGlanceReason(), enumJson<FirstGlanceReason>);
    json::setOptional(out, "impression", record.impression(), enumJson<ImpressionWord>);
    json::setOptional(out, "note", record.note());
    out["tools"] = json::arrayOf(record.tools());
    json::setOptional(out, "reframeInitialResponse", record.reframeInitialResponse());
    json::setOptional(out, "reframeFinalResponse", record.reframeFinalResponse());
    json::setOptional(out, "reframeContext", record.reframeContext(), enumJson<ReframeContext>);
    json::setOptional(out, "reframeChange", record.reframeChange(), enumJson<ReframeChange>);
    out["completedAt"] = dateSeconds(record.completedAt(), "completedAt");
    return out;
}

GuidedLookJournal decodeGuidedLookJournal(std::string_view bytes) {
    return decodeJournal<GuidedLookJournal>(bytes, decodeGuidedLookRecord);
}

std::string encode(const GuidedLookJournal& journal) { return encodeJournal(journal); }

// Seeing paths

SeeingPathSessionRole decodeSessionRole(const json::Value& value) {
    const std::string_view raw = value.rawString();
    if (raw == "challenge") return SeeingPathSessionRole::multipleViews;
    if (auto role = enumFromRaw<SeeingPathSessionRole>(raw)) return *role;
    throw json::JsonError({}, "Unknown seeing path role: " + std::string(raw));
}

namespace {

SeeingPath::ObservationCandidate decodeCandidate(const json::Value& value) {
    const json::Object object = value.object();
    return SeeingPath::ObservationCandidate{object.string("id"),
                                            object.number("x"),
                                            object.number("y"),
                                            object.decode("title", fromJson<LocalizedText>),
                                            object.decode("reading", fromJson<LocalizedText>),
                                            object.enumerationList<SeeingPathEvidenceKind>("evidence")};
}

SeeingPath::Session decodeSession(const json::Value& value) {
    const json::Object object = value.object();
    return SeeingPath::Session{
        object.string("id"),
        object.decode("role", decodeSessionRole),
        object.string("artworkId"),
        object.decode("lesson", fromJson<LocalizedText>),
        object.list("candidates", decodeCandidate),
        object.optDecode("flowNote", fromJson<LocalizedText>),
        object.optDecode("revealNote", fromJson<LocalizedText>),
        object.list("guidePaths", [](const json::Value& path) { return path.array().map(decodePoint); }),
        object.list("sources", fromJson<SourceLink>),
    };
}

json::OrderedJson encode(const SeeingPath::ObservationCandidate& candidate) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = candidate.id;
    out["x"] = json::finiteNumber(candidate.x, "x");
    out["y"] = json::finiteNumber(candidate.y, "y");
    out["title"] = toJson(candidate.title);
    out["reading"] = toJson(candidate.reading);
    out["evidence"] = json::arrayOf(candidate.evidence);
    return out;
}

json::OrderedJson encode(const SeeingPath::Session& session) {
    json::OrderedJson candidates = json::OrderedJson::array();
    for (const auto& candidate : session.candidates) candidates.push_back(encode(candidate));
    json::OrderedJson guidePaths = json::OrderedJson::array();
    for (const auto& path : session.guidePaths) guidePaths.push_back(encodePoints(path));

    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = session.id;
    out["role"] = json::toJson(session.role);
    out["artworkId"] = session.artworkId;
    out["lesson"] = toJson(session.lesson);
    out["candidates"] = std::move(candidates);
    json::setOptional(out, "flowNote", session.flowNote, textJson);
    json::setOptional(out, "revealNote", session.revealNote, textJson);
    out["guidePaths"] = std::move(guidePaths);
    out["sources"] = json::arrayOf(session.sources);
    return out;
}

}  // namespace

SeeingPath decodeSeeingPath(const json::Value& value) {
    const json::Object object = value.object();
    return SeeingPath{object.string("id"),
                      object.enumeration<SeeingPathSkill>("skill"),
                      object.decode("title", fromJson<LocalizedText>),
                      object.decode("subtitle", fromJson<LocalizedText>),
                      object.int64("estimatedMinutes"),
                      object.list("sessions", decodeSession),
                      object.decode("closingQuestion", fromJson<LocalizedText>)};
}

json::OrderedJson encode(const SeeingPath& path) {
    json::OrderedJson sessions = json::OrderedJson::array();
    for (const auto& session : path.sessions) sessions.push_back(encode(session));
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = path.id;
    out["skill"] = json::toJson(path.skill);
    out["title"] = toJson(path.title);
    out["subtitle"] = toJson(path.subtitle);
    out["estimatedMinutes"] = path.estimatedMinutes;
    out["sessions"] = std::move(sessions);
    out["closingQuestion"] = toJson(path.closingQuestion);
    return out;
}

std::vector<SeeingPath> decodeSeeingPathFile(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) { return root.object().list("paths", decodeSeeingPath); });
}

std::string encodeSeeingPathFile(const std::vector<SeeingPath>& paths) {
    json::OrderedJson list = json::OrderedJson::array();
    for (const SeeingPath& path : paths) list.push_back(encode(path));
    json::OrderedJson out = json::OrderedJson::object();
    out["paths"] = std::move(list);
    return json::dump(out);
}

// Seeing-path session records and progress

SeeingPathSessionRecord decodeSeeingPathSessionRecord(const json::Value& value) {
    const json::Object object = value.object();
    SeeingPathSessionRecord record;
    record.sessionId = object.string("sessionId");
    record.artworkId = object.string("artworkId");
    record.firstGlance = object.optDecode("firstGlance", decodePoint);
    record.firstGlanceReason = object.optEnumeration<FirstGlanceReason>("firstGlanceReason");
    record.focusGuess = object.optDecode("focusGuess", decodePoint);
    record.chosenCandidateId = object.optString("chosenCandidateId");
    record.impression = object.optEnumeration<ImpressionWord>("impression");
    record.storedTracePoints =
        object.optDecode("tracePoints", [](const json::Value& v) { return v.array().map(decodePoint); });
    record.flowCue = object.optEnumeration<SeeingPathFlowCue>("flowCue");
    record.brightestPoint = object.optDecode("brightestPoint", decodePoint);
    record.darkestPoint = object.optDecode("darkestPoint", decodePoint);
    record.lightDirection = object.optEnumeration<SeeingPathLightDirection>("lightDirection");
    record.compositionFeeling = object.optEnumeration<SeeingPathCompositionFeeling>("compositionFeeling");
    record.visualWeightPoint = object.optDecode("visualWeightPoint", decodePoint);
    record.surfacePoint = object.optDecode("surfacePoint", decodePoint);
    record.surfaceQuality = object.optEnumeration<SeeingPathSurfaceQuality>("surfaceQuality");
    record.firstColorPoint = object.optDecode("firstColorPoint", decodePoint);
    record.secondColorPoint = object.optDecode("secondColorPoint", decodePoint);
    record.colorRelationship = object.optEnumeration<SeeingPathColorRelationship>("colorRelationship");
    record.nearPoint = object.optDecode("nearPoint", decodePoint);
    record.farPoint = object.optDecode("farPoint", decodePoint);
    record.depthRelationship = object.optEnumeration<SeeingPathDepthRelationship>("depthRelationship");
    record.sharpEdgePoint = object.optDecode("sharpEdgePoint", decodePoint);
    record.softEdgePoint = object.optDecode("softEdgePoint", decodePoint);
    record.edgeRelationship = object.optEnumeration<SeeingPathEdgeRelationship>("edgeRelationship");
    record.markedAreaPoint = object.optDecode("markedAreaPoint", decodePoint);
    record.openAreaPoint = object.optDecode("openAreaPoint", decodePoint);
    record.openSpaceRelationship = object.optEnumeration<SeeingPathOpenSpaceRelationship>("openSpaceRelationship");
    record.smallerFormPoint = object.optDecode("smallerFormPoint", decodePoint);
    record.largerFormPoint = object.optDecode("largerFormPoint", decodePoint);
    record.scaleRelationship = object.optEnumeration<SeeingPathScaleRelationship>("scaleRelationship");
    record.gazePoint = object.optDecode("gazePoint", decodePoint);
    record.gazeDirection = object.optEnumeration<SeeingPathGazeDirection>("gazeDirection");
    record.viewpointPoint = object.optDecode("viewpointPoint", decodePoint);
    record.viewpointPosition = object.optEnumeration<SeeingPathViewpointPosition>("viewpointPosition");
    record.completedAt = ReferenceDate{object.number("completedAt")};
    return record;
}

json::OrderedJson encode(const SeeingPathSessionRecord& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["sessionId"] = record.sessionId;
    out["artworkId"] = record.artworkId;
    json::setOptional(out, "firstGlance", record.firstGlance, encodePoint);
    json::setOptional(out, "firstGlanceReason", record.firstGlanceReason, enumJson<FirstGlanceReason>);
    json::setOptional(out, "focusGuess", record.focusGuess, encodePoint);
    json::setOptional(out, "chosenCandidateId", record.chosenCandidateId);
    json::setOptional(out, "impression", record.impression, enumJson<ImpressionWord>);
    json::setOptional(out, "tracePoints", record.storedTracePoints, encodePoints);
    json::setOptional(out, "flowCue", record.flowCue, enumJson<SeeingPathFlowCue>);
    json::setOptional(out, "brightestPoint", record.brightestPoint, encodePoint);
    json::setOptional(out, "darkestPoint", record.darkestPoint, encodePoint);
    json::setOptional(out, "lightDirection", record.lightDirection, enumJson<SeeingPathLightDirection>);
    json::setOptional(out, "compositionFeeling", record.compositionFeeling, enumJson<SeeingPathCompositionFeeling>);
    json::setOptional(out, "visualWeightPoint", record.visualWeightPoint, encodePoint);
    json::setOptional(out, "surfacePoint", record.surfacePoint, encodePoint);
    json::setOptional(out, "surfaceQuality", record.surfaceQuality, enumJson<SeeingPathSurfaceQuality>);
    json::setOptional(out, "firstColorPoint", record.firstColorPoint, encodePoint);
    json::setOptional(out, "secondColorPoint", record.secondColorPoint, encodePoint);
    json::setOptional(out, "colorRelationship", record.colorRelationship, enumJson<SeeingPathColorRelationship>);
    json::setOptional(out, "nearPoint", record.nearPoint, encodePoint);
    json::setOptional(out, "farPoint", record.farPoint, encodePoint);
    json::setOptional(out, "depthRelationship", record.depthRelationship, enumJson<SeeingPathDepthRelationship>);
    json::setOptional(out, "sharpEdgePoint", record.sharpEdgePoint, encodePoint);
    json::setOptional(out, "softEdgePoint", record.softEdgePoint, encodePoint);
    json::setOptional(out, "edgeRelationship", record.edgeRelationship, enumJson<SeeingPathEdgeRelationship>);
    json::setOptional(out, "markedAreaPoint", record.markedAreaPoint, encodePoint);
    json::setOptional(out, "openAreaPoint", record.openAreaPoint, encodePoint);
    json::setOptional(out, "openSpaceRelationship", record.openSpaceRelationship,
                      enumJson<SeeingPathOpenSpaceRelationship>);
    json::setOptional(out, "smallerFormPoint", record.smallerFormPoint, encodePoint);
    json::setOptional(out, "largerFormPoint", record.largerFormPoint, encodePoint);
    json::setOptional(out, "scaleRelationship", record.scaleRelationship, enumJson<SeeingPathScaleRelationship>);
    json::setOptional(out, "gazePoint", record.gazePoint, encodePoint);
    json::setOptional(out, "gazeDirection", record.gazeDirection, enumJson<SeeingPathGazeDirection>);
    json::setOptional(out, "viewpointPoint", record.viewpointPoint, encodePoint);
    json::setOptional(out, "viewpointPosition", record.viewpointPosition, enumJson<SeeingPathViewpointPosition>);
    out["completedAt"] = dateSeconds(record.completedAt, "completedAt");
    return out;
}

SeeingPathProgress decodeSeeingPathProgress(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) {
        const json::Object object = root.object();
        return SeeingPathProgress(object.string("pathId"),
                                  object.list("sessionRecords", decodeSeeingPathSessionRecord));
    });
}

std::string encode(const SeeingPathProgress& progress) {
    json::OrderedJson records = json::OrderedJson::array();
    for (const SeeingPathSessionRecord& record : progress.sessionRecords()) records.push_back(encode(record));
    json::OrderedJson out = json::OrderedJson::object();
    out["pathId"] = progress.pathId();
    out["sessionRecords"] = std::move(records);
    return json::dump(out);
}

}  // namespace ovra::looking
