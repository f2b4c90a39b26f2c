// Every number the looking records write must be finite: a NaN or an infinity
// makes encoding fail instead of writing null.

#include <gtest/gtest.h>

#include <functional>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "looking/LookingJson.hpp"

using namespace ovra;

namespace {

using Point = GuidedLookRecord::Point;

GuidedLookRecord guidedRecord(double completedAt, std::optional<Point> glance = std::nullopt) {
    return GuidedLookRecord("a", glance, std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, ReferenceDate{completedAt});
}

SeeingPathSessionRecord sessionRecord() {
    SeeingPathSessionRecord record;
    record.sessionId = "s";
    record.artworkId = "a";
    return record;
}

}  // namespace

TEST(LookingEncoding, EveryDoubleFieldRefusesNonFiniteValues) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double v : bad) {
        const std::vector<std::pair<const char*, std::function<void()>>> fields = {
            // Construction clamps infinities, so only NaN reaches a looking point.
            {"looking point x", [&] { looking::encode(LookingPoint(std::isnan(v) ? v : NAN, 0.5)); }},
            {"expanded record completedAt",
             [&] {
                 looking::encode(ExpandedLookJournal({ExpandedLookRecord(
                     Uuid{}, ExpandedLookKind::compare, {}, "x", {}, {}, {}, {}, std::nullopt, {}, ReferenceDate{v})}));
             }},
            {"guided record completedAt", [&] { looking::encode(GuidedLookJournal({guidedRecord(v)})); }},
            {"guided record first glance",
             [&] {
                 looking::encode(guidedRecord(0, Point{0, v}));
             }},
            {"attention point",
             [&] {
                 GuidedLook look{{{"p", v, 0, {}}}, {}, {GuidedLookBackgroundKind::place, {}, {}}, {}, {}};
                 looking::encode(look);
             }},
            {"tool step y",
             [&] {
                 looking::encode(GuidedLook::ToolStep{"t", LookingToolKind::focus, {}, {}, std::nullopt, 0.5, v});
             }},
            {"candidate x",
             [&] {
                 SeeingPath path{
                     "p", SeeingPathSkill::flow,
                     {},  {},
                     1,   {{"s", SeeingPathSessionRole::discover, "a", {}, {{"c", v, 0, {}, {}, {}}}, {}, {}, {}, {}}},
                     {}};
                 looking::encodeSeeingPathFile({path});
             }},
            {"guide path point",
             [&] {
                 SeeingPath path{
                     "p", SeeingPathSkill::flow,
                     {},  {},
                     1,   {{"s", SeeingPathSessionRole::discover, "a", {}, {}, {}, {}, {{{0, 0}, {v, 1}}}, {}}},
                     {}};
                 looking::encodeSeeingPathFile({path});
             }},
            {"session record completedAt",
             [&] {
                 auto record = sessionRecord();
                 record.completedAt = ReferenceDate{v};
                 looking::encode(SeeingPathProgress("p", {record}));
             }},
            {"session record trace",
             [&] {
                 auto record = sessionRecord();
                 record.storedTracePoints = SeeingPathSessionRecord::trace({{0, 0}, {0, v}});
                 looking::encode(record);
             }},
            {"session record viewpoint point",
             [&] {
                 auto record = sessionRecord();
                 record.viewpointPoint = Point{v, 0};
                 looking::encode(record);
             }},
        };
        for (const auto& [name, encode] : fields) {
            EXPECT_THROW(encode(), std::invalid_argument) << name << " with " << v;
        }
    }
}

TEST(LookingEncoding, GoldenExpandedLookRecord) {
    const Uuid id = *Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const ExpandedLookRecord bare(id, ExpandedLookKind::anotherEye, {"a", "b"}, "x", {}, {}, {}, {}, std::nullopt, {},
                                  ReferenceDate{1});
    EXPECT_EQ(json::dump(looking::encode(bare)),
              R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"anotherEye","artworkIDs":["a","b"],)"
              R"("experienceID":"x","completedAt":1.0})");
    const ExpandedLookRecord full(id, ExpandedLookKind::personalAtlas, {"a"}, "x", std::string("i"), std::string("f"),
                                  std::string("home"), std::string("s"), LookingPoint(0.25, 1), std::string("file"),
                                  ReferenceDate{-2.5});
    EXPECT_EQ(json::dump(looking::encode(full)),
              R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"personalAtlas","artworkIDs":["a"],)"
              R"("experienceID":"x","initialResponse":"i","finalResponse":"f","selection":"home",)"
              R"("secondarySelection":"s","point":{"x":0.25,"y":1.0},"attachmentName":"file","completedAt":-2.5})");
    const ExpandedLookJournal journal({bare, full});
    EXPECT_EQ(looking::decodeExpandedLookJournal(looking::encode(journal)), journal);
}

TEST(LookingEncoding, GoldenSessionRecordKeepsTableOrder) {
    auto record = sessionRecord();
    record.completedAt = ReferenceDate{3};
    record.viewpointPosition = SeeingPathViewpointPosition::belowScene;
    record.firstGlance = Point{0.5, 0.5};
    record.storedTracePoints = SeeingPathSessionRecord::trace({{0, 1}});
    record.flowCue = SeeingPathFlowCue::returningPath;
    EXPECT_EQ(json::dump(looking::encode(record)),
              R"({"sessionId":"s","artworkId":"a","firstGlance":{"x":0.5,"y":0.5},"tracePoints":[{"x":0.0,"y":1.0}],)"
              R"("flowCue":"returningPath","viewpointPosition":"belowScene","completedAt":3.0})");
}
