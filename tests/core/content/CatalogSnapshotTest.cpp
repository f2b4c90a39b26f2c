#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalog/ArtworkCatalog.hpp"
#include "content/CatalogSnapshot.hpp"
#include "core/catalog/CatalogTestSupport.hpp"

namespace ovra {
namespace {

using fixtures::makeArtist;
using fixtures::makeArtwork;

std::shared_ptr<const ArtworkCatalog> catalogWithOneSensitiveWork() {
    auto hidden = makeArtwork("hidden", "Hidden");
    hidden.isSensitive = true;
    return ArtworkCatalog::make({makeArtwork("kept", "Kept title"), hidden}, {makeArtist("artist", "Painter")}, {});
}

// Run under AddressSanitizer by scripts/test: a handle read after every
// catalog it came from was replaced must be a live object.
TEST(CatalogSnapshot, HandleFromTheVisibleCatalogOutlivesSensitiveToggles) {
    auto snapshot =
        std::make_unique<CatalogSnapshot>(catalogWithOneSensitiveWork(), CatalogSnapshot::ContentCatalogs{}, false);
    const auto visible = snapshot->visibleCatalog().get();
    const ArtworkHandle kept = snapshot->visibleCatalog()->artworkHandle("kept");
    const ArtistHandle artist =
        snapshot->visibleCatalog()->handle(snapshot->visibleCatalog()->artistsById().at("artist"));
    ASSERT_NE(kept, nullptr);

    // Show, then hide again: the application replaces its snapshot each time.
    snapshot = std::make_unique<CatalogSnapshot>(snapshot->showingSensitiveArtworks(true));
    EXPECT_EQ(snapshot->visibleCatalog(), snapshot->catalog());
    snapshot = std::make_unique<CatalogSnapshot>(snapshot->showingSensitiveArtworks(false));
    EXPECT_EQ(snapshot->visibleCatalog().get(), visible);  // the full catalog keeps its visible catalog

    // Drop every snapshot and catalog: the handles alone keep the data.
    snapshot.reset();
    EXPECT_EQ(kept->title, "Kept title");
    EXPECT_EQ(artist->name, "Painter");
}

TEST(CatalogSnapshot, VisibleCatalogFollowsTheSetting) {
    const auto catalog = catalogWithOneSensitiveWork();
    const CatalogSnapshot hiding(catalog, {}, false);
    EXPECT_FALSE(hiding.isShowingSensitiveArtworks());
    EXPECT_EQ(hiding.catalog(), catalog);
    EXPECT_EQ(hiding.visibleCatalog()->artworks().size(), 1u);
    EXPECT_EQ(hiding.visibleCatalog(), catalog->visible(false));
    EXPECT_EQ(hiding.showingSensitiveArtworks(false).visibleCatalog(), hiding.visibleCatalog());

    const CatalogSnapshot showing = hiding.showingSensitiveArtworks(true);
    EXPECT_TRUE(showing.isShowingSensitiveArtworks());
    EXPECT_EQ(showing.visibleCatalog(), catalog);
    EXPECT_EQ(showing.content().contexts, hiding.content().contexts);
}

TEST(CatalogSnapshot, MissingPartsAreEmptyCatalogs) {
    const CatalogSnapshot blank;
    EXPECT_EQ(blank.catalog(), ArtworkCatalog::empty());
    EXPECT_EQ(blank.visibleCatalog(), ArtworkCatalog::empty());
    EXPECT_EQ(blank.content().contexts, ArtworkContextCatalog::empty());
    EXPECT_EQ(blank.content().highlights, ArtworkHighlightCatalog::empty());
    EXPECT_EQ(blank.content().relations, ArtworkRelationCatalog::empty());
    EXPECT_EQ(blank.content().attributeGuides, ArtworkAttributeGuideCatalog::empty());

    CatalogSnapshot::ContentCatalogs nulls;
    nulls.contexts = nullptr;
    nulls.highlights = nullptr;
    const CatalogSnapshot patched(nullptr, nulls, true);
    EXPECT_EQ(patched.content().contexts, ArtworkContextCatalog::empty());
    EXPECT_EQ(patched.content().highlights, ArtworkHighlightCatalog::empty());
    EXPECT_EQ(patched.visibleCatalog(), ArtworkCatalog::empty());
}

}  // namespace
}  // namespace ovra
