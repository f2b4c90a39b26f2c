#include <gtest/gtest.h>

#include <map>

#include "looking/LookingJson.hpp"
#include "looking/SeeingPathCatalog.hpp"
#include "core/support/JsonErrorPath.hpp"

using namespace ovra;

namespace {

const std::string localizedText = R"({"en": "e", "ja": "j"})";

std::string session(const std::string& id, const std::string& extra = "", const std::string& role = "discover",
                    const std::string& artwork = "a") {
    return R"({"id": ")" + id + R"(", "role": ")" + role + R"(", "artworkId": ")" + artwork + R"(", "lesson": )" +
           localizedText + R"(, "candidates": [{"id": "c", "x": -0.5, "y": 1.5, "title": )" + localizedText +
           R"(, "reading": )" + localizedText +
           R"(, "evidence": ["contrast", "shiftingViewpoint", "contrast"]}], "guidePaths": [[{"x": 0, "y": 0}, {"x": 1, "y": 1}]], "sources": [])" +
           extra + "}";
}

std::string pathFile(const std::string& sessions, const std::string& skill = "flow") {
    return R"({"paths": [{"id": "p", "skill": ")" + skill + R"(", "title": )" + localizedText + R"(, "subtitle": )" +
           localizedText + R"(, "estimatedMinutes": 12, "sessions": [)" + sessions + R"(], "closingQuestion": )" +
           localizedText + "}]}";
}

std::string without(std::string text, const std::string& piece) { return text.erase(text.find(piece), piece.size()); }

std::string replaced(std::string text, const std::string& piece, const std::string& by) {
    return text.replace(text.find(piece), piece.size(), by);
}

SeeingPath::Session sessionAt(std::string id, std::string artwork) {
    return SeeingPath::Session{
        std::move(id), SeeingPathSessionRole::practice, std::move(artwork), {}, {}, {}, {}, {}, {}};
}

SeeingPath pathOf(std::string id, std::vector<SeeingPath::Session> sessions) {
    return SeeingPath{std::move(id), SeeingPathSkill::gaze, {}, {}, 7, std::move(sessions), {}};
}

SeeingPathSessionRecord recordOf(std::string session) {
    SeeingPathSessionRecord record;
    record.sessionId = std::move(session);
    record.artworkId = "a";
    return record;
}

}  // namespace

TEST(SeeingPathVocabulary, HasEveryCase) {
    EXPECT_EQ(allCases<SeeingPathSkill>().size(), 14u);
    EXPECT_EQ(allCases<SeeingPathEvidenceKind>().size(), 43u);
    EXPECT_EQ(allCases<SeeingPathSessionRole>().size(), 4u);
    EXPECT_EQ(allCases<SeeingPathCompositionFeeling>().size(), 4u);
    EXPECT_EQ(allCases<SeeingPathViewpointPosition>().back(), SeeingPathViewpointPosition::unsure);
    EXPECT_EQ(rawValue(SeeingPathEvidenceKind::shiftingViewpoint), "shiftingViewpoint");
}

TEST(SeeingPathFile, ReadsAndWritesTheFileForm) {
    const auto paths =
        looking::decodeSeeingPathFile(pathFile(session("s1", R"(, "flowNote": null)", "challenge") + ", " +
                                               session("s1", R"(, "revealNote": {"en": "r", "ja": "r"})")));
    ASSERT_EQ(paths.size(), 1u);
    const SeeingPath& path = paths[0];
    EXPECT_EQ(path.sessions[0].role, SeeingPathSessionRole::multipleViews);
    EXPECT_EQ(path.sessions[0].flowNote, std::nullopt);
    EXPECT_EQ(path.sessions[0].candidates[0].x, -0.5) << "candidate positions are not clamped";
    EXPECT_EQ(path.sessions[0].candidates[0].evidence.size(), 3u);
    EXPECT_EQ(path.session("s1"), &path.sessions[0]);
    EXPECT_EQ(path.sessionIndex("s1"), 0u);
    EXPECT_EQ(path.sessionIndex("S1"), std::nullopt);

    const std::string written = looking::encodeSeeingPathFile(paths);
    EXPECT_NE(written.find(R"("role":"multipleViews")"), std::string::npos);
    EXPECT_EQ(written.find("flowNote"), std::string::npos);
    EXPECT_EQ(written.find("challenge"), std::string::npos);
    EXPECT_EQ(looking::decodeSeeingPathFile(written), paths);
    EXPECT_TRUE(looking::decodeSeeingPathFile(R"({"paths": []})").empty());

    const SeeingPath none = path.keepingSessions([](const SeeingPath::Session&) { return false; });
    EXPECT_TRUE(none.sessions.empty());
    EXPECT_EQ(none.estimatedMinutes, 12);
    EXPECT_EQ(none.title, path.title);
}

TEST(SeeingPathFile, FailuresNameThePathAndTheRole) {
    struct Case {
        std::string json;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"{}", "paths", ""},
        {pathFile(session("s", "", "Challenge")), "paths[0].sessions[0].role", "Unknown seeing path role: Challenge"},
        {pathFile(session("s", "", "lecture")), "paths[0].sessions[0].role", "Unknown seeing path role: lecture"},
        {pathFile(session("s"), "sight"), "paths[0].skill", ""},
        {pathFile(replaced(session("s"), "shiftingViewpoint", "viewpointShift")),
         "paths[0].sessions[0].candidates[0].evidence[1]", ""},
        {pathFile(without(session("s"), R"(, "guidePaths": [[{"x": 0, "y": 0}, {"x": 1, "y": 1}]])")),
         "paths[0].sessions[0].guidePaths", ""},
        {pathFile(without(session("s"), R"(, "sources": [])")), "paths[0].sessions[0].sources", ""},
        {replaced(pathFile(session("s")), "12", "5.0"), "paths[0].estimatedMinutes", ""},
        {replaced(pathFile(session("s")), "12", "9223372036854775808"), "paths[0].estimatedMinutes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath([&] { looking::decodeSeeingPathFile(c.json); }, c.path, c.reason));
    }
}

TEST(SeeingPathCatalog, ContinuesTheFirstBegunPathAtItsNextSession) {
    const SeeingPathCatalog catalog({
        pathOf("p1", {sessionAt("a1", "x"), sessionAt("a2", "y")}),
        pathOf("p2", {sessionAt("b1", "y"), sessionAt("b2", "z")}),
        pathOf("p3", {sessionAt("c1", "y")}),
        pathOf("p1", {sessionAt("d1", "x")}),
    });
    EXPECT_EQ(catalog.path("p1"), &catalog.paths()[0]);
    EXPECT_EQ(catalog.path("P1"), nullptr);

    std::map<std::string, SeeingPathProgress, std::less<>> progress;
    EXPECT_EQ(catalog.session("x", progress), std::nullopt) << "nothing begun";

    progress.emplace("p2", SeeingPathProgress("p2", {recordOf("other")}));
    progress.emplace("p1", SeeingPathProgress("p1", {recordOf("a1")}));
    progress.emplace("p3", SeeingPathProgress("p3", {}));
    const auto next = catalog.session("y", progress);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->path.id, "p1");
    EXPECT_EQ(next->session.id, "a2");
    EXPECT_EQ(catalog.session("z", progress), std::nullopt) << "only a path's next session counts";
    EXPECT_EQ(catalog.session("Y", progress), std::nullopt);

    progress.at("p1") = progress.at("p1").completing(recordOf("a2"));
    const auto afterP1 = catalog.session("y", progress);
    ASSERT_TRUE(afterP1.has_value());
    EXPECT_EQ(afterP1->path.id, "p2") << "a finished path is skipped";
    EXPECT_EQ(SeeingPathCatalog::empty().session("y", progress), std::nullopt);
}

TEST(SeeingPathProgress, QueriesAndUpdates) {
    const SeeingPath path =
        pathOf("p", {sessionAt("A", "a"), sessionAt("B", "b"), sessionAt("C", "c"), sessionAt("A", "a")});
    const SeeingPathProgress empty("p", {});
    EXPECT_EQ(empty.nextSession(path), &path.sessions[0]);
    EXPECT_FALSE(empty.isComplete(pathOf("p", {})));
    EXPECT_EQ(empty.nextSession(pathOf("p", {})), nullptr);

    const SeeingPathProgress some("p", {recordOf("A"), recordOf("C"), recordOf("elsewhere"), recordOf("A")});
    EXPECT_EQ(some.nextSession(path), &path.sessions[1]);
    EXPECT_EQ(some.completedCount(path), 2);
    EXPECT_EQ(some.record("A"), some.sessionRecords()[0]);
    EXPECT_EQ(some.completedSessionIDs(), (std::set<std::string>{"A", "C", "elsewhere"}));

    SeeingPathSessionRecord newA = recordOf("A");
    newA.completedAt = ReferenceDate{9};
    const SeeingPathProgress redone = some.completing(newA);
    EXPECT_EQ(redone.sessionRecords(), (std::vector{recordOf("C"), recordOf("elsewhere"), newA}));
    EXPECT_EQ(redone.pathId(), "p");

    const SeeingPathProgress done = redone.completing(recordOf("B"));
    EXPECT_TRUE(done.isComplete(path));
    EXPECT_EQ(done.completedCount(path), 3);

    const SeeingPathProgress restarted = done.restarted();
    EXPECT_EQ(restarted.pathId(), "p");
    EXPECT_TRUE(restarted.sessionRecords().empty());
    EXPECT_EQ(looking::encode(restarted), R"({"pathId":"p","sessionRecords":[]})");
}

TEST(SeeingPathSessionRecord, EmptyTraceIsAbsentWhenBuiltAndKeptWhenRead) {
    SeeingPathSessionRecord built = recordOf("s");
    built.storedTracePoints = SeeingPathSessionRecord::trace({});
    EXPECT_TRUE(built.tracePoints().empty());
    EXPECT_EQ(json::dump(looking::encode(built)), R"({"sessionId":"s","artworkId":"a","completedAt":0.0})");

    const auto read = looking::decodeSeeingPathProgress(
        R"({"pathId": "p", "sessionRecords": [{"sessionId": "s", "artworkId": "a", "tracePoints": [], "completedAt": 0}]})");
    const SeeingPathSessionRecord& decoded = read.sessionRecords()[0];
    EXPECT_TRUE(decoded.tracePoints().empty());
    EXPECT_NE(decoded, built);
    EXPECT_EQ(json::dump(looking::encode(decoded)),
              R"({"sessionId":"s","artworkId":"a","tracePoints":[],"completedAt":0.0})");
    EXPECT_EQ(looking::decodeSeeingPathProgress(looking::encode(read)), read);

    EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath([] { looking::decodeSeeingPathProgress(R"({"pathId": "p"})"); },
                                                 "sessionRecords"));
    EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath(
        [] {
            looking::decodeSeeingPathProgress(
                R"({"pathId": "p", "sessionRecords": [{"sessionId": "s", "artworkId": "a", "gazeDirection": "inwards", "completedAt": 0}]})");
        },
        "sessionRecords[0].gazeDirection"));
}

TEST(SeeingPathReflection, ResolvesReasonsThenObservations) {
    using Kind = SeeingPathReflection::Kind;
    auto kinds = [](const std::vector<SeeingPathReflection>& reflections) {
        std::vector<Kind> out;
        for (const auto& r : reflections) out.push_back(r.kind());
        return out;
    };
    EXPECT_EQ(kinds(SeeingPathReflection::resolved({})), std::vector{Kind::lookedBeforeReading});

    SeeingPathSessionRecord isolated = recordOf("1");
    isolated.firstGlanceReason = FirstGlanceReason::isolated;
    SeeingPathSessionRecord bright = recordOf("2");
    bright.firstGlanceReason = FirstGlanceReason::bright;
    const auto reasons = SeeingPathReflection::resolved({isolated, bright, isolated});
    EXPECT_EQ(reasons, (std::vector{SeeingPathReflection::usedReason(FirstGlanceReason::bright),
                                    SeeingPathReflection::usedReason(FirstGlanceReason::isolated)}));

    SeeingPathSessionRecord unsure = recordOf("3");
    unsure.firstGlanceReason = FirstGlanceReason::unsure;
    unsure.lightDirection = SeeingPathLightDirection::left;
    unsure.flowCue = SeeingPathFlowCue::gaze;
    unsure.storedTracePoints = SeeingPathSessionRecord::trace({{0, 0}});
    unsure.impression = ImpressionWord::quiet;
    EXPECT_EQ(kinds(SeeingPathReflection::resolved({unsure})), std::vector{Kind::lookedBeforeReading});

    SeeingPathSessionRecord many = recordOf("4");
    many.storedTracePoints = SeeingPathSessionRecord::trace({{0, 0}, {1, 1}});
    many.viewpointPosition = SeeingPathViewpointPosition::atThreshold;
    many.darkestPoint = GuidedLookRecord::Point{0.1, 0.1};
    many.chosenCandidateId = "c";
    many.focusGuess = GuidedLookRecord::Point{0.5, 0.5};
    many.scaleRelationship = SeeingPathScaleRelationship::dwarfs;
    EXPECT_EQ(
        kinds(SeeingPathReflection::resolved({bright, many})),
        (std::vector{Kind::usedReason, Kind::proposedOwnFocus, Kind::sawPluralReadings, Kind::tracedFlow,
                     Kind::comparedLightAndShadow, Kind::comparedScaleRelationships, Kind::testedViewerPosition}));
}
