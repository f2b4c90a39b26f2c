#pragma once
// The faces of the graph's artists, as a map from artist id to a 168-pixel
// square that the map's surface reads every frame. Faces come from the
// application's shared face pool (face files first, else the artwork's
// thumbnail, on the pool's two low-priority threads); faces the pool already
// holds are published at once, the others in batches at most every 0.08 s
// while they arrive, and once more when the last one is in. A face that
// cannot be had is simply missing: the map draws the artist's wash disc.
//
//   ArtistGraphPortraitStore store;
//   connect(&store, &ArtistGraphPortraitStore::portraitsChanged, ...);
//   store.load(ArtistGraphArtists::faces(catalog, graphIDs), images);

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "arthistory/graph/ArtistGraphPainter.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"

namespace ovra {

class ArtistFacePool;
class ArtworkImageProviding;

class ArtistGraphPortraitStore : public QObject {
    Q_OBJECT

public:
    static constexpr int kPixelSize = 168;
    static constexpr double kBatchSeconds = 0.08;

    // The application's face pool unless another is given.
    explicit ArtistGraphPortraitStore(ArtistFacePool* pool = nullptr, QObject* parent = nullptr);

    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Every face published so far; only ever grows.
    std::shared_ptr<const ArtistGraphFaces> portraits() const { return portraits_; }
    // Loads the faces of the list whose artist has none yet; a later call
    // tries the missing ones again. `images` may be null (face files only).
    void load(const std::vector<ArtistGraphFace>& faces, ArtworkImageProviding* images);
    bool isLoading() const { return !waiting_.empty(); }
    int publications() const { return publications_; }

signals:
    // One notification per published batch.
    void portraitsChanged();
    // Every requested face has arrived or failed.
    void finished();

private:
    struct Waiting {
        Artwork artwork;
        ArtistFaceAnchor anchor = ArtistFaceAnchor::center;
        std::vector<std::string> artistIDs;
    };
    void arrived(const QString& keyText, bool ok);
    void publish(ArtistGraphFaces batch);

    ArtistFacePool* pool_;
    std::function<double()> clock_;
    std::shared_ptr<const ArtistGraphFaces> portraits_ = std::make_shared<const ArtistGraphFaces>();
    std::map<QString, Waiting> waiting_;
    ArtistGraphFaces batch_;
    double lastPublished_ = 0;
    int publications_ = 0;
};

}  // namespace ovra
