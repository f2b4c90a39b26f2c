#pragma once
// Guided looks: curated material for looking closely at one artwork, read
// from the resource "guided-looks.json" and served by artwork id.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/LocalizedText.hpp"
#include "content/SourceLink.hpp"
#include "support/Enum.hpp"

namespace ovra {

class ResourceBundle;

enum class LookingToolKind { focus, flow, light, color, structure, surface };
enum class GuidedLookBackgroundKind { history, materials, technique, artistLife, symbolism, place, science };
// The kinds of statement a guided look's texts carry; no field holds one.
enum class GuidedLookStatementKind { observation, fact, interpretation };

template <>
struct EnumTraits<LookingToolKind> {
    using E = LookingToolKind;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::focus, "focus"},
        {E::flow, "flow"},
        {E::light, "light"},
        {E::color, "color"},
        {E::structure, "structure"},
        {E::surface, "surface"},
    }};
};
template <>
struct EnumTraits<GuidedLookBackgroundKind> {
    using E = GuidedLookBackgroundKind;
    static constexpr std::array<std::pair<E, std::string_view>, 7> cases{{
        {E::history, "history"},
        {E::materials, "materials"},
        {E::technique, "technique"},
        {E::artistLife, "artistLife"},
        {E::symbolism, "symbolism"},
        {E::place, "place"},
        {E::science, "science"},
    }};
};
template <>
struct EnumTraits<GuidedLookStatementKind> {
    using E = GuidedLookStatementKind;
    static constexpr std::array<std::pair<E, std::string_view>, 3> cases{{
        {E::observation, "observation"},
        {E::fact, "fact"},
        {E::interpretation, "interpretation"},
    }};
};

struct GuidedLook {
    using Source = SourceLink;

    struct AttentionPoint {
        std::string id;
        double x;
        double y;
        LocalizedText note;
        friend bool operator==(const AttentionPoint&, const AttentionPoint&) = default;
    };

    struct ToolStep {
        std::string id;
        LookingToolKind kind;
        LocalizedText prompt;
        LocalizedText observation;
        std::optional<LocalizedText> interpretation;
        std::optional<double> x;
        std::optional<double> y;
        friend bool operator==(const ToolStep&, const ToolStep&) = default;
    };

    struct Background {
        GuidedLookBackgroundKind kind;
        LocalizedText fact;
        LocalizedText invitation;
        friend bool operator==(const Background&, const Background&) = default;
    };

    std::vector<AttentionPoint> attentionPoints;
    std::vector<ToolStep> tools;
    Background background;
    LocalizedText closingPrompt;
    std::vector<Source> sources;

    friend bool operator==(const GuidedLook&, const GuidedLook&) = default;
};

class GuidedLookCatalog {
public:
    using Map = std::map<std::string, GuidedLook, std::less<>>;

    explicit GuidedLookCatalog(Map guidedLooksByArtworkId);

    static const GuidedLookCatalog& empty();
    // Reads "guided-looks.json" from the core resource bundle anew on each
    // call. A missing file fails with CatalogError::resourceNotFound; read
    // and decoding errors are passed on; nothing is validated.
    static GuidedLookCatalog loadBundled();
    static GuidedLookCatalog load(const ResourceBundle& bundle);

    const Map& guidedLooksByArtworkId() const { return looks_; }
    // The look stored under exactly that key, or null.
    const GuidedLook* guidedLook(std::string_view artworkID) const;
    std::set<std::string> artworkIDsWithGuidedLooks() const;

private:
    Map looks_;
};

}  // namespace ovra

template <>
struct std::hash<ovra::GuidedLook::AttentionPoint> {
    std::size_t operator()(const ovra::GuidedLook::AttentionPoint& point) const noexcept;
};
template <>
struct std::hash<ovra::GuidedLook::ToolStep> {
    std::size_t operator()(const ovra::GuidedLook::ToolStep& step) const noexcept;
};
template <>
struct std::hash<ovra::GuidedLook::Background> {
    std::size_t operator()(const ovra::GuidedLook::Background& background) const noexcept;
};
template <>
struct std::hash<ovra::GuidedLook> {
    std::size_t operator()(const ovra::GuidedLook& look) const noexcept;
};
