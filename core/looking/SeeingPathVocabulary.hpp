#pragma once
// The vocabulary of seeing paths: the skills a path trains, the kinds of visual
// evidence behind a reading, the session roles and the answer vocabularies in
// which a learner's session record stores choices. Raw values are the case names.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class SeeingPathSkill {
    focus,
    flow,
    light,
    structure,
    material,
    color,
    space,
    gesture,
    rhythm,
    edge,
    openSpace,
    scale,
    gaze,
    viewpoint
};
enum class SeeingPathEvidenceKind {
    contrast,
    gaze,
    gesture,
    leadingLine,
    repetition,
    outsideFrame,
    returningPath,
    placement,
    isolation,
    color,
    emptiness,
    light,
    shadow,
    symmetry,
    diagonal,
    visualWeight,
    scale,
    raisedPaint,
    thinPaint,
    reflectiveMetal,
    visibleGround,
    surfaceContrast,
    warmCoolContrast,
    complementaryContrast,
    colorAccent,
    colorEcho,
    valueSimilarity,
    overlap,
    convergingLines,
    cropping,
    reflection,
    flattenedSpace,
    hardEdge,
    softEdge,
    brokenEdge,
    reservedGround,
    openField,
    figureGround,
    highViewpoint,
    lowViewpoint,
    eyeLevel,
    foreshortening,
    shiftingViewpoint
};
enum class SeeingPathSessionRole { discover, practice, multipleViews, tryItYourself };
enum class SeeingPathFlowCue { gaze, gesture, leadingLine, repetition, outsideFrame, returningPath };
enum class SeeingPathLightDirection { upperLeft, above, upperRight, left, front, right };
enum class SeeingPathCompositionFeeling { stable, moving, both, unsure };
enum class SeeingPathSurfaceQuality { raisedMarks, smoothLayer, thinLayer, reflectiveLayer, mixedSurface, unsure };
enum class SeeingPathColorRelationship { contrast, echo, accent, transition, mixed, unsure };
enum class SeeingPathDepthRelationship { deepens, compresses, frames, reverses, mixed, unsure };
enum class SeeingPathEdgeRelationship { separates, dissolves, alternates, redirects, mixed, unsure };
enum class SeeingPathOpenSpaceRelationship { frames, isolates, becomesForm, carriesAtmosphere, connects, unsure };
enum class SeeingPathScaleRelationship { dominates, dwarfs, shelters, magnifies, balances, unsure };
enum class SeeingPathGazeDirection { towardViewer, towardFigure, intoScene, outsideFrame, inward, unsure };
enum class SeeingPathViewpointPosition { aboveScene, atSceneLevel, belowScene, atThreshold, movingThrough, unsure };

template <>
struct EnumTraits<SeeingPathSkill> {
    using E = SeeingPathSkill;
    static constexpr std::array<std::pair<E, std::string_view>, 14> cases{{
        {E::focus, "focus"},
        {E::flow, "flow"},
        {E::light, "light"},
        {E::structure, "structure"},
        {E::material, "material"},
        {E::color, "color"},
        {E::space, "space"},
        {E::gesture, "gesture"},
        {E::rhythm, "rhythm"},
        {E::edge, "edge"},
        {E::openSpace, "openSpace"},
        {E::scale, "scale"},
        {E::gaze, "gaze"},
        {E::viewpoint, "viewpoint"},
    }};
};
template <>
struct EnumTraits<SeeingPathEvidenceKind> {
    using E = SeeingPathEvidenceKind;
    static constexpr std::array<std::pair<E, std::string_view>, 43> cases{{
        {E::contrast, "contrast"},
        {E::gaze, "gaze"},
        {E::gesture, "gesture"},
        {E::leadingLine, "leadingLine"},
        {E::repetition, "repetition"},
        {E::outsideFrame, "outsideFrame"},
        {E::returningPath, "returningPath"},
        {E::placement, "placement"},
        {E::isolation, "isolation"},
        {E::color, "color"},
        {E::emptiness, "emptiness"},
        {E::light, "light"},
        {E::shadow, "shadow"},
        {E::symmetry, "symmetry"},
        {E::diagonal, "diagonal"},
        {E::visualWeight, "visualWeight"},
        {E::scale, "scale"},
        {E::raisedPaint, "raisedPaint"},
        {E::thinPaint, "thinPaint"},
        {E::reflectiveMetal, "reflectiveMetal"},
        {E::visibleGround, "visibleGround"},
        {E::surfaceContrast, "surfaceContrast"},
        {E::warmCoolContrast, "warmCoolContrast"},
        {E::complementaryContrast, "complementaryContrast"},
        {E::colorAccent, "colorAccent"},
        {E::colorEcho, "colorEcho"},
        {E::valueSimilarity, "valueSimilarity"},
        {E::overlap, "overlap"},
        {E::convergingLines, "convergingLines"},
        {E::cropping, "cropping"},
        {E::reflection, "reflection"},
        {E::flattenedSpace, "flattenedSpace"},
        {E::hardEdge, "hardEdge"},
        {E::softEdge, "softEdge"},
        {E::brokenEdge, "brokenEdge"},
        {E::reservedGround, "reservedGround"},
        {E::openField, "openField"},
        {E::figureGround, "figureGround"},
        {E::highViewpoint, "highViewpoint"},
        {E::lowViewpoint, "lowViewpoint"},
        {E::eyeLevel, "eyeLevel"},
        {E::foreshortening, "foreshortening"},
        {E::shiftingViewpoint, "shiftingViewpoint"},
    }};
};
template <>
struct EnumTraits<SeeingPathSessionRole> {
    using E = SeeingPathSessionRole;
    static constexpr std::array<std::pair<E, std::string_view>, 4> cases{{
        {E::discover, "discover"},
        {E::practice, "practice"},
        {E::multipleViews, "multipleViews"},
        {E::tryItYourself, "tryItYourself"},
    }};
};
template <>
struct EnumTraits<SeeingPathFlowCue> {
    using E = SeeingPathFlowCue;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::gaze, "gaze"},
        {E::gesture, "gesture"},
        {E::leadingLine, "leadingLine"},
        {E::repetition, "repetition"},
        {E::outsideFrame, "outsideFrame"},
        {E::returningPath, "returningPath"},
    }};
};
template <>
struct EnumTraits<SeeingPathLightDirection> {
    using E = SeeingPathLightDirection;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::upperLeft, "upperLeft"},
        {E::above, "above"},
        {E::upperRight, "upperRight"},
        {E::left, "left"},
        {E::front, "front"},
        {E::right, "right"},
    }};
};
template <>
struct EnumTraits<SeeingPathCompositionFeeling> {
    using E = SeeingPathCompositionFeeling;
    static constexpr std::array<std::pair<E, std::string_view>, 4> cases{{
        {E::stable, "stable"},
        {E::moving, "moving"},
        {E::both, "both"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathSurfaceQuality> {
    using E = SeeingPathSurfaceQuality;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::raisedMarks, "raisedMarks"},
        {E::smoothLayer, "smoothLayer"},
        {E::thinLayer, "thinLayer"},
        {E::reflectiveLayer, "reflectiveLayer"},
        {E::mixedSurface, "mixedSurface"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathColorRelationship> {
    using E = SeeingPathColorRelationship;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::contrast, "contrast"},
        {E::echo, "echo"},
        {E::accent, "accent"},
        {E::transition, "transition"},
        {E::mixed, "mixed"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathDepthRelationship> {
    using E = SeeingPathDepthRelationship;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::deepens, "deepens"},
        {E::compresses, "compresses"},
        {E::frames, "frames"},
        {E::reverses, "reverses"},
        {E::mixed, "mixed"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathEdgeRelationship> {
    using E = SeeingPathEdgeRelationship;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::separates, "separates"},
        {E::dissolves, "dissolves"},
        {E::alternates, "alternates"},
        {E::redirects, "redirects"},
        {E::mixed, "mixed"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathOpenSpaceRelationship> {
    using E = SeeingPathOpenSpaceRelationship;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::frames, "frames"},
        {E::isolates, "isolates"},
        {E::becomesForm, "becomesForm"},
        {E::carriesAtmosphere, "carriesAtmosphere"},
        {E::connects, "connects"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathScaleRelationship> {
    using E = SeeingPathScaleRelationship;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::dominates, "dominates"},
        {E::dwarfs, "dwarfs"},
        {E::shelters, "shelters"},
        {E::magnifies, "magnifies"},
        {E::balances, "balances"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathGazeDirection> {
    using E = SeeingPathGazeDirection;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::towardViewer, "towardViewer"},
        {E::towardFigure, "towardFigure"},
        {E::intoScene, "intoScene"},
        {E::outsideFrame, "outsideFrame"},
        {E::inward, "inward"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<SeeingPathViewpointPosition> {
    using E = SeeingPathViewpointPosition;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::aboveScene, "aboveScene"},
        {E::atSceneLevel, "atSceneLevel"},
        {E::belowScene, "belowScene"},
        {E::atThreshold, "atThreshold"},
        {E::movingThrough, "movingThrough"},
        {E::unsure, "unsure"},
    }};
};

}  // namespace ovra
