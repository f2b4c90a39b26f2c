/*
 * Builds a still picture of the artist graph in scene points and answers questions about it.
 * ArtistGraphScene::make takes the viewport, graph, layout and highlight through fixed stages:
 * portraits first, then the lines routed around them, then region titles, and last the labels,
 * which have to avoid those titles. The constructor indexes the result by artist and by printed
 * label. After that the const queries work from the stored vectors: target() turns a point into an
 * artist, region or line, and emphasis() and hoverLayers() turn such targets into what should
 * stand out.
 */
#include "arthistory/graph/model/ArtistGraphScene.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "support/Hasher.hpp"
#include "support/WorkerBudgets.hpp"

namespace ovra {

// Orders by artist, then role, then text. When the roles differ the name sorts first, which is a
// strict order for the two roles name and relation; with a third role, two keys that are both not
// names would count as equivalent here.
bool ArtistGraphLabelKey::operator<(const ArtistGraphLabelKey& o) const {
    if (artistID != o.artistID) return artistID < o.artistID;
    if (role != o.role) return role == ArtistGraphLabelContent::Role::name;
    return words < o.words;
}

// Mixes the same three fields that operator< compares. The scene's constructor repeats this
// combination for its signature, so a field added here belongs there too.
std::size_t ArtistGraphLabelKeyHash::operator()(const ArtistGraphLabelKey& k) const noexcept {
    return Hasher().combine(k.artistID).combine(static_cast<int>(k.role)).combine(k.words).value();
}

// The alternative's index goes in first, so an artist, a region and a line hash differently by
// kind before their contents are mixed in. Just one of the three branches applies to a given
// target.
std::size_t ArtistGraphSceneTargetHash::operator()(const ArtistGraphSceneTarget& t) const noexcept {
    Hasher h;
    h.combine(t.value.index());
    if (const auto* a = t.as<ArtistGraphSceneTarget::Artist>()) h.combine(a->id);
    if (const auto* r = t.as<ArtistGraphSceneTarget::Region>()) h.combine(r->movement);
    if (const auto* l = t.as<ArtistGraphSceneTarget::Line>()) h.combine(l->pair.first()).combine(l->pair.second());
    return h.value();
}

// One shared empty value, created on first use. emphasis() returns a copy of it and hoverLayers()
// compares against it to recognise a target with nothing to show.
const ArtistGraphSceneEmphasis& ArtistGraphSceneEmphasis::none() {
    static const ArtistGraphSceneEmphasis value;
    return value;
}

namespace {

double distance(PointD a, PointD b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The text is set against the side that faces the portrait: a label to the right of it starts at
// its leading edge, one to the left ends at its trailing edge. The default branch takes the
// leading placements.
ArtistGraphLabelContent::Alignment alignmentFor(ArtistGraphLabelPlacement p) {
    using P = ArtistGraphLabelPlacement;
    using A = ArtistGraphLabelContent::Alignment;
    switch (p) {
    case P::below:
    case P::above: return A::center;
    case P::trailing:
    case P::belowTrailing:
    case P::aboveTrailing: return A::leading;
    default: return A::trailing;
    }
}

// The part of a curved line outside both clearance circles, as a segment.
void trim(ArtistGraphLineSegment& segment, PointD p0, PointD c, PointD p2, double c1, double c2) {
    // Each end is found in two steps: a walk in steps of 1/24 to the first point outside the
    // circle, then 24 halvings of that step. If the walk from p0 stops at i = 3, the crossing lies
    // between t = 2/24 and 3/24, and the halvings narrow it to a few billionths.
    ArtistGraphCurve curve{p0, c, p2};
    std::optional<double> t0, t1;
    for (int i = 1; i <= 24; ++i) {
        double t = i / 24.0;
        if (distance(curve.point(t), p0) >= c1) {
            double lo = t - 1.0 / 24, hi = t;
            for (int k = 0; k < 24; ++k) {
                double mid = (lo + hi) / 2;
                (distance(curve.point(mid), p0) >= c1 ? hi : lo) = mid;
            }
            t0 = (lo + hi) / 2;
            break;
        }
    }
    // The same search from the other end. Here lo is the point outside the circle and hi the one
    // inside, so the two halves are swapped compared with the loop above.
    for (int j = 1; j <= 24; ++j) {
        double t = 1 - j / 24.0;
        if (distance(curve.point(t), p2) >= c2) {
            double lo = t, hi = t + 1.0 / 24;
            for (int k = 0; k < 24; ++k) {
                double mid = (lo + hi) / 2;
                (distance(curve.point(mid), p2) >= c2 ? lo : hi) = mid;
            }
            t1 = (lo + hi) / 2;
            break;
        }
    }
    double dist = distance(p0, p2);
    // Both crossings must exist and be in order; otherwise the circles leave no piece of the curve
    // between them, and the straight line below is used instead.
    if (t0 && t1 && *t0 < *t1) {
        // The weights of the control point for a quadratic Bézier curve cut to t0..t1, so the
        // shorter curve lies exactly on the old one. For t0 = 0.25 and t1 = 0.75, a and b are
        // 0.1875 and m is 0.625; the three add up to 1.
        double a = (1 - *t0) * (1 - *t1), b = *t0 * *t1;
        double m = 1 - b - a;
        segment.start = curve.point(*t0);
        segment.end = curve.point(*t1);
        segment.control = PointD{a * p0.x + m * c.x + b * p2.x, a * p0.y + m * c.y + b * p2.y};
        return;
    }
    // The division needs distinct centres. make() ensures this by dropping pairs whose centres are
    // no farther apart than c1 + c2 + 1.
    double ux = (p2.x - p0.x) / dist, uy = (p2.y - p0.y) / dist;
    segment.start = {p0.x + c1 * ux, p0.y + c1 * uy};
    segment.end = {p2.x - c2 * ux, p2.y - c2 * uy};
    segment.control.reset();
}

// The cores this process may run on.
std::size_t availableCores() {
    // The affinity mask can allow fewer cores than the machine has. The fallback may return 0 when
    // the count is unknown, which routeInParallel treats like a single core.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

// Lines are routed independently of one another: a large scene shares them
// out among a few threads, each with its own router (the routers keep scratch
// space), taking small blocks in turn. `route(router, i)` routes line i.
template <class Route>
void routeInParallel(std::size_t count, const ArtistGraphPortraitGrid& grid, Route route) {
    constexpr std::size_t kLinesPerThread = 160, kBlock = 8;
    // The calling thread and its helpers.
    const auto helpers = static_cast<std::size_t>(workerBudget(Worker::graphLineRouting).threads);
    // The smallest of three limits. 319 lines give 319 / 160 = 1 and stay on the calling thread,
    // 320 allow two threads and 1000 allow six, if the budget and the cores permit.
    std::size_t threads = std::min<std::size_t>({count / kLinesPerThread, helpers + 1, availableCores()});
    if (threads < 2) {
        ArtistGraphLineRouter router(grid);
        for (std::size_t i = 0; i < count; ++i) route(router, i);
        return;
    }
    // fetch_add hands out each block once, so no line is routed twice and route() may write to its
    // own line's slot without a lock. With 322 lines the last block starts at 320 and the min cuts
    // it to 320 and 321.
    std::atomic<std::size_t> next{0};
    auto work = [&](const ArtistGraphPortraitGrid& own) {
        ArtistGraphLineRouter router(own);
        for (std::size_t begin; (begin = next.fetch_add(kBlock)) < count;) {
            for (std::size_t i = begin; i < std::min(count, begin + kBlock); ++i) route(router, i);
        }
    };
    std::vector<std::thread> running;
    // Starts at 1 because the calling thread takes a share as well. Each helper builds its own
    // grid from the portraits, inside its own thread; the calling thread keeps using the one
    // passed in.
    for (std::size_t t = 1; t < threads; ++t) {
        running.emplace_back([&work, &grid] { work(ArtistGraphPortraitGrid(grid.portraits())); });
    }
    work(grid);
    // The helpers hold references to work, next and grid, so all of them must end before this
    // function returns.
    for (auto& h : running) h.join();
}

}  // namespace

ArtistGraphScene::ArtistGraphScene(SizeD size, std::vector<Artist> artists, std::vector<Line> lines,
                                   std::vector<Region> regions)
    : size_(size), artists_(std::move(artists)), lines_(std::move(lines)), regions_(std::move(regions)) {
    // emplace keeps the first entry, so if an id occurs twice artist() finds the earlier one.
    for (std::size_t i = 0; i < artists_.size(); ++i) artistIndex_.emplace(artists_[i].id, i);
    auto add = [&](const Artist& a, const Label& l) {
        // A printed label is stored by its offset from the portrait's centre, not by its place in
        // the scene. With the portrait at (100, 50) and the label's middle at (100, 80) the offset
        // is (0, 30), and it stays so when both move together.
        ArtistGraphLabelKey key{a.id, l.content.role, l.content.name};
        printedLabels_[key] = {l.content, {l.frame.midX() - a.center.x, l.frame.midY() - a.center.y}};
    };
    for (const auto& a : artists_) {
        if (a.label) add(a, *a.label);
        if (a.relationLabel) add(a, *a.relationLabel);
    }
    // The hashes are added up, so the signature does not depend on the order in which the map is
    // walked. It covers artist, role and text only: a label that merely moves or changes its
    // alignment leaves it unchanged.
    signature_ = printedLabels_.size();
    for (const auto& [key, printed] : printedLabels_) {
        signature_ += Hasher().combine(key.artistID).combine(static_cast<int>(key.role)).combine(key.words).value();
        printedContents_.push_back(printed.content);
    }
}

// The kinds restrict the lines and relations, not the artists: nodes and their degrees come from
// the whole graph, so a portrait neither vanishes nor changes size when kinds are picked. The
// numbered stages must keep their order, as each one uses the frames or sizes of those before it.
ArtistGraphScene ArtistGraphScene::make(const ArtistGraphViewport& viewport, const ArtistRelationGraph& graph,
                                        const std::set<ArtHistoryTimelineConnectionKind>& kinds,
                                        const ArtistRelationGraphLayout& layout,
                                        const std::vector<ArtistGraphRegion>& regionList,
                                        const ArtistGraphHighlight& highlight, const ArtistGraphSceneText& text,
                                        const ArtistGraphSceneMetrics& metrics) {
    // 1. Frame of reference.
    // No kinds picked keeps every line: the graph itself, not a copy of it.
    std::optional<ArtistRelationGraph> kept;
    if (!kinds.empty()) kept = graph.restricted(kinds);
    const ArtistRelationGraph& restricted = kept ? *kept : graph;
    RectD mapRect = viewport.mapRect();
    const auto& in = viewport.insets;
    double freeW = viewport.size.width - in.leading - in.trailing;
    double freeH = viewport.size.height - in.top - in.bottom;
    double fit = ArtistGraphViewport::fitPointsPerStep(viewport.size, viewport.bounds, in);
    double pps = fit * viewport.zoom;
    // Puts the viewport's centre in the middle of the area the insets leave free, then shifts by
    // the map's origin so that the scene starts at (0, 0). With 50 points per step, an artist 2
    // steps right of the centre, a leading inset of 100, a free width of 600 and mapRect.x = -200,
    // x is 100 + 400 + 200 = 700.
    auto scenePoint = [&](ArtistRelationGraphLayout::Point p) {
        return PointD{pps * (p.x - viewport.center.x) + (in.leading + freeW / 2) - mapRect.x,
                      pps * (p.y - viewport.center.y) + (in.top + freeH / 2) - mapRect.y};
    };

    // 2. Artists.
    std::vector<Artist> artists;
    artists.reserve(graph.nodes().size());
    for (const auto& node : graph.nodes()) {
        auto found = layout.positions().find(node.artistID);
        // An artist without a position is left out here, and the lines to that artist drop out in
        // stage 4 because the index has no entry for the id.
        if (found == layout.positions().end()) continue;
        Artist a;
        a.id = node.artistID;
        a.name = text.artistName(node.artistID);
        a.movement = node.movement;
        a.degree = node.degree;
        a.center = scenePoint(found->second);
        double d = static_cast<double>(std::clamp<std::int64_t>(node.degree, 0, 8));
        // Grows with the degree up to 8. At 100 points per step a degree of 4 gives 100 * 0.62 =
        // 62 points and 8 or more gives 80; at 20 points per step a degree of 0 would give 8.8 and
        // is raised to 16.
        a.diameter = std::clamp(fit * viewport.zoom * (0.44 + 0.045 * d), 16.0, 84.0);
        // The first match wins. A spotlighted artist is therefore not subdued by a focus
        // elsewhere, while an unconnected one is subdued even without any focus.
        if (highlight.primaryArtistIDs.count(a.id)) {
            a.prominence = ArtistGraphProminence::primary;
        } else if (highlight.relatedArtistIDs.count(a.id)) {
            a.prominence = ArtistGraphProminence::related;
        } else if (highlight.spotlightedArtistIDs.count(a.id)) {
            a.prominence = ArtistGraphProminence::standard;
        } else if (highlight.isFocused || highlight.unconnectedArtistIDs.count(a.id)) {
            a.prominence = ArtistGraphProminence::subdued;
        } else {
            a.prominence = ArtistGraphProminence::standard;
        }
        if (auto rl = highlight.relationLines.find(a.id); rl != highlight.relationLines.end()) {
            // Looked up in the restricted graph, so a line whose kinds are filtered out gives its
            // artist no relation text. The same holds when the artist is not an end of the pair.
            if (const auto* edge = restricted.edge(rl->second)) {
                std::optional<std::string> other;
                if (a.id == rl->second.first()) {
                    other = rl->second.second();
                } else if (a.id == rl->second.second()) {
                    other = rl->second.first();
                }
                std::string joined;
                for (auto kind : ArtistGraph::orderedKinds(*edge)) {
                    if (!joined.empty()) joined += " \u00B7 ";
                    joined += text.kindName(kind);
                }
                if (other && !ArtistGraph::orderedKinds(*edge).empty()) a.relation = Relation{joined, *other};
            }
        }
        artists.push_back(std::move(a));
    }

    // 3. Portraits.
    std::vector<ArtistGraphDisc> portraits;
    portraits.reserve(artists.size());
    // Maps an id to its position in both artists and portraits, which run in parallel. Neither
    // vector may be reordered or shortened after this.
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < artists.size(); ++i) {
        portraits.push_back({artists[i].center, artists[i].diameter / 2});
        index.emplace(artists[i].id, i);
    }
    ArtistGraphPortraitGrid grid(portraits);

    // 4. Lines.
    struct Routed {
        // Points into kept or the caller's graph, both of which outlast the routes; the finished
        // Line copies what it needs.
        const ArtistRelationGraph::Edge* edge;
        PointD p0, p2;
        double c1, c2;
        std::optional<PointD> control;
    };
    std::vector<Routed> routes;
    for (const auto& edge : restricted.edges()) {
        auto i1 = index.find(edge.pair.first());
        auto i2 = index.find(edge.pair.second());
        if (i1 == index.end() || i2 == index.end()) continue;
        const auto& a1 = artists[i1->second];
        const auto& a2 = artists[i2->second];
        // Lines stop 3 points short of a portrait's rim. Two portraits of 60 points have
        // clearances of 33 each, so with centres 67 points apart or less there is no line at all.
        // The test also keeps the later divisions by the distance away from zero.
        double c1 = a1.diameter / 2 + 3, c2 = a2.diameter / 2 + 3;
        PointD p0 = a1.center, p2 = a2.center;
        if (distance(p2, p0) <= c1 + c2 + 1) continue;
        routes.push_back({&edge, p0, p2, c1, c2, std::nullopt});
    }
    // Each call writes only the control of its own route, and the vector does not grow meanwhile,
    // so the threads need no lock.
    routeInParallel(routes.size(), grid, [&](const ArtistGraphLineRouter& router, std::size_t i) {
        routes[i].control = router.control(routes[i].p0, routes[i].p2);
    });
    std::vector<Line> lines;
    lines.reserve(routes.size());
    for (const auto& route : routes) {
        const auto& edge = *route.edge;
        PointD p0 = route.p0, p2 = route.p2;
        double c1 = route.c1, c2 = route.c2;
        Line line{ArtistGraphLineSegment{edge.pair, p0, p2, std::nullopt},
                  ArtistGraph::lineStyle(edge),
                  ArtistGraphProminence::standard,
                  {}};
        // With a control point the line is a curve and trim() finds its ends. Without one it is
        // straight, and each end simply moves along it by its clearance.
        if (const auto& control = route.control) {
            trim(line.segment, p0, *control, p2, c1, c2);
        } else {
            double dist = distance(p0, p2);
            double ux = (p2.x - p0.x) / dist, uy = (p2.y - p0.y) / dist;
            line.segment.start = {p0.x + c1 * ux, p0.y + c1 * uy};
            line.segment.end = {p2.x - c2 * ux, p2.y - c2 * uy};
        }
        if (highlight.primaryLines.count(edge.pair)) {
            line.prominence = ArtistGraphProminence::primary;
        } else if (highlight.standardLines.count(edge.pair)) {
            line.prominence = ArtistGraphProminence::standard;
        } else if (highlight.isFocused) {
            line.prominence = ArtistGraphProminence::subdued;
        }
        for (const auto& link : edge.links) line.years.push_back(link.year);
        lines.push_back(std::move(line));
    }

    // 5. and 6. Regions.
    RectD sceneBounds{0, 0, mapRect.width, mapRect.height};
    std::vector<ArtistGraphRegions::Label> regionLabels;
    std::vector<std::string> titles;
    // titles grows in step with regionList, also for regions that get no frame, so the loop below
    // can use one index for both.
    for (const auto& r : regionList) {
        titles.push_back(text.movementName(r.movement));
        regionLabels.push_back(
            {r.movement, scenePoint(r.anchor), metrics.regionTitleSize(titles.back()), r.memberCount});
    }
    auto regionFrames = ArtistGraphRegions::placements(regionLabels, grid, sceneBounds);
    std::vector<Region> regions;
    std::vector<RectD> obstacles;
    for (std::size_t i = 0; i < regionList.size(); ++i) {
        auto found = regionFrames.find(regionList[i].movement);
        // A region without a placement is left out entirely: it is no obstacle for labels and
        // target() cannot find it.
        if (found == regionFrames.end()) continue;
        Region region{regionList[i].movement, titles[i], found->second, ArtistGraphProminence::standard};
        if (highlight.spotlightedMovement == region.movement) {
            region.prominence = ArtistGraphProminence::primary;
        } else if (highlight.isFocused) {
            region.prominence = ArtistGraphProminence::subdued;
        }
        obstacles.push_back(region.frame);
        regions.push_back(std::move(region));
    }

    // 7. Label candidates.
    using P = ArtistGraphLabelPlacement;
    using Role = ArtistGraphLabelContent::Role;
    // A name that shares its artist with a relation label keeps to the sides and below, because
    // the relation label is offered only the three places in upper.
    static const std::vector<P> withRelation{P::below, P::trailing, P::leading, P::belowTrailing, P::belowLeading};
    static const std::vector<P> all(std::begin(kArtistGraphLabelPlacements), std::end(kArtistGraphLabelPlacements));
    static const std::vector<P> upper{P::above, P::aboveTrailing, P::aboveLeading};
    std::vector<ArtistGraphLabelCandidate> candidates;
    std::vector<SizeD> nameSizes(artists.size()), relationSizes(artists.size());
    for (std::size_t i = 0; i < artists.size(); ++i) {
        const auto& a = artists[i];
        // No rank means no name label. Otherwise the degree orders artists of equal rank: rank 2
        // and degree 7 give 207, and the rank decides as long as degrees stay below 100. The size
        // offered for placement is padded by 10 and 2 points, while nameSizes keeps the bare text
        // size for the label itself.
        if (auto rank = highlight.labelRank(a.id)) {
            nameSizes[i] = metrics.nameLabelSize(a.name);
            candidates.push_back({{a.id, Role::name},
                                  a.center,
                                  a.diameter,
                                  {nameSizes[i].width + 10, nameSizes[i].height + 2},
                                  *rank * 100 + a.degree,
                                  a.relation.has_value() || highlight.primaryArtistIDs.count(a.id) > 0,
                                  a.relation ? withRelation : all});
        }
        // Does not depend on the rank, so a relation can be offered for an artist whose name is
        // not.
        if (a.relation) {
            relationSizes[i] = metrics.relationLabelSize(a.relation->kinds);
            candidates.push_back({{a.id, Role::relation},
                                  a.center,
                                  a.diameter,
                                  {relationSizes[i].width + 10, relationSizes[i].height + 2},
                                  a.degree,
                                  false,
                                  upper});
        }
    }

    // 8. and 9. Placement and labels.
    auto placed = ArtistGraphLabels::placements(candidates, obstacles, sceneBounds);
    // A candidate that found no place has no entry in placed, and its label stays empty; the
    // constructor then skips it.
    for (std::size_t i = 0; i < artists.size(); ++i) {
        auto& a = artists[i];
        if (auto found = placed.find({a.id, Role::name}); found != placed.end()) {
            a.label = Label{{a.name, Role::name, a.prominence == ArtistGraphProminence::primary,
                             alignmentFor(found->second.placement), nameSizes[i]},
                            found->second.frame};
        }
        if (a.relation) {
            if (auto found = placed.find({a.id, Role::relation}); found != placed.end()) {
                a.relationLabel = Label{{a.relation->kinds, Role::relation, false,
                                         ArtistGraphLabelContent::Alignment::center, relationSizes[i]},
                                        found->second.frame};
            }
        }
    }

    return ArtistGraphScene({mapRect.width, mapRect.height}, std::move(artists), std::move(lines), std::move(regions));
}

// Portraits are tried from the topmost down, then region titles, then lines, so a line never takes
// a point that lies on a portrait or title. Small portraits get a reach of 14 points: one of 16
// points across reacts beyond its radius of 8, and at 28 the two rules meet.
std::optional<ArtistGraphSceneTarget> ArtistGraphScene::target(PointD at) const {
    auto order = paintingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto* a = *it;
        double reach = a->diameter <= 28 ? 14 : a->diameter / 2;
        if (distance(at, a->center) <= reach) return ArtistGraphSceneTarget::artist(a->id);
    }
    for (const auto& r : regions_) {
        if (r.frame.containsPoint(at)) return ArtistGraphSceneTarget::region(r.movement);
    }
    std::vector<ArtistGraphLineSegment> segments;
    segments.reserve(lines_.size());
    for (const auto& l : lines_) segments.push_back(l.segment);
    if (auto pair = ArtistGraphHitTesting::line(at, segments, 7)) return ArtistGraphSceneTarget::line(*pair);
    return std::nullopt;
}

// Later entries are painted over earlier ones, and within one prominence the scene's order is
// kept. A prominence missing from the list would drop its artists here and from target() as well.
// The pointers refer to artists_ and are valid only as long as that vector is.
std::vector<const ArtistGraphScene::Artist*> ArtistGraphScene::paintingOrder() const {
    std::vector<const Artist*> order;
    order.reserve(artists_.size());
    for (auto p : {ArtistGraphProminence::subdued, ArtistGraphProminence::standard, ArtistGraphProminence::related,
                   ArtistGraphProminence::primary}) {
        for (const auto& a : artists_) {
            if (a.prominence == p) order.push_back(&a);
        }
    }
    return order;
}

const ArtistGraphScene::Artist* ArtistGraphScene::artist(const std::string& id) const {
    auto found = artistIndex_.find(id);
    return found == artistIndex_.end() ? nullptr : &artists_[found->second];
}

// Null for a pair without a drawn line, which includes pairs whose kinds are filtered out and
// portraits too close together for one.
const ArtistGraphScene::Line* ArtistGraphScene::line(const ArtistRelationGraph::Pair& pair) const {
    for (const auto& l : lines_) {
        if (l.segment.pair == pair) return &l;
    }
    return nullptr;
}

// A target may come from an earlier scene, so an artist or line this one does not contain yields
// no emphasis. A region is taken as it is, without a lookup.
ArtistGraphSceneEmphasis ArtistGraphScene::emphasis(const std::optional<ArtistGraphSceneTarget>& target) const {
    if (!target) return ArtistGraphSceneEmphasis::none();
    ArtistGraphSceneEmphasis e;
    if (const auto* r = target->as<ArtistGraphSceneTarget::Region>()) {
        e.region = r->movement;
        return e;
    }
    if (const auto* l = target->as<ArtistGraphSceneTarget::Line>()) {
        if (!line(l->pair)) return ArtistGraphSceneEmphasis::none();
        e.ringedArtistIDs = {l->pair.first(), l->pair.second()};
        e.lines = {l->pair};
        return e;
    }
    // Only the artist alternative is left here; the dereference relies on the region and line
    // branches above having returned.
    const auto& id = target->as<ArtistGraphSceneTarget::Artist>()->id;
    if (!artist(id)) return ArtistGraphSceneEmphasis::none();
    e.artistID = id;
    e.ringedArtistIDs.insert(id);
    for (const auto& l : lines_) {
        // Adding both ends of each line rings the artist's neighbours, and the set drops the
        // artist's own id when it comes again. An artist without lines is ringed alone.
        if (l.segment.pair.contains(id)) {
            e.lines.insert(l.segment.pair);
            e.ringedArtistIDs.insert(l.segment.pair.first());
            e.ringedArtistIDs.insert(l.segment.pair.second());
        }
    }
    return e;
}

std::vector<ArtistGraphHoverLayer> ArtistGraphScene::hoverLayers(
    const std::vector<std::pair<ArtistGraphSceneTarget, double>>& targets) const {
    std::vector<ArtistGraphHoverLayer> layers;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto e = emphasis(targets[i].first);
        // Skips targets without emphasis and amounts that are zero, negative or not a number. The
        // stored index is the place in targets, not in layers: if the second of three targets is
        // skipped, the layers carry 0 and 2.
        if (e == ArtistGraphSceneEmphasis::none() || !(targets[i].second > 0)) continue;
        layers.push_back({i, targets[i].second, std::move(e)});
    }
    return layers;
}

}  // namespace ovra
