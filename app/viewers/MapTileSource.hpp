#pragma once
// Map tiles for the places map, only from the tile address the build names
// (OpenStreetMap's standard tiles by default; a packager may name another
// source or none, and then nothing is ever requested) or, while developing,
// from the development image host. Used as a tile server's usage policy
// asks: a User-Agent naming Ovra, its version and home page; only the tiles
// in view, never a prefetched area; at most two connections; tiles kept in a
// disk cache under the user's cache folder and asked again only once they
// expire. A tile that leaves the view is aborted; a reply is read in small
// pieces and stopped past a size no tile has, so an endless answer cannot
// fill memory; a tile that failed is not asked for again within 30 seconds.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "support/CacheMeter.hpp"
#include "viewers/model/MapCamera.hpp"

class QNetworkAccessManager;
class QNetworkReply;

namespace ovra {

inline size_t qHash(const MapTileID& id, size_t seed = 0) noexcept { return qHashMulti(seed, id.z, id.x, id.y); }

struct MapTileSettings {
    // "{z}", "{x}" and "{y}" are replaced; empty: no tiles.
    QString urlTemplate;
    QString attribution;
    // The page the attribution opens (the tiles' licence); may be empty.
    QString attributionURL;
    int maximumZoom = 19;

    bool isEnabled() const { return !urlTemplate.isEmpty(); }
    // What this build was configured with, unless the development image
    // host is set: then its made-up tiles.
    static MapTileSettings build();
    // The development image host's tiles for its base address.
    static MapTileSettings developmentHost(const QString& base);
    // Tests point the map at a local server (or at none); an empty optional
    // restores the build's settings.
    static void setForTesting(std::optional<MapTileSettings> settings);
    static std::optional<MapTileSettings> testingSettings();
    static MapTileSettings current();
    // The address of one tile; empty when the template is not a web address
    // (https, or http to this machine only).
    QString address(const MapTileID& tile) const;
};

class MapTileSource : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int maximumConcurrent = 2;
    // No map tile comes near this; a reply that grows past it is stopped.
    static constexpr qint64 maximumTileBytes = 2LL * 1024 * 1024;
    static constexpr int maximumTileSide = 1024;
    // How much of a reply Qt may hold before this source has read it.
    static constexpr qint64 readBufferBytes = 64 * 1024;
    static constexpr qint64 diskBytes = 50LL * 1024 * 1024;
    static constexpr std::chrono::seconds retryDelay{30};

    explicit MapTileSource(MapTileSettings settings, QObject* parent = nullptr, Clock clock = {});
    ~MapTileSource() override;

    const MapTileSettings& settings() const { return settings_; }
    bool isEnabled() const { return settings_.isEnabled(); }
    // The tiles now in view, nearest the centre first: what is not wanted
    // any more is aborted, what is missing is requested.
    void setWanted(const std::vector<MapTileID>& tiles);
    const QImage* tile(const MapTileID& id) const;
    // Puts a tile in the memory cache as if it had arrived.
    void adopt(const MapTileID& id, const QImage& image);
    // True once tiles have failed and none has arrived since: the map then
    // says it is offline.
    bool isFailing() const { return failing_; }
    int inFlight() const { return int(replies_.size()); }
    // Why the latest failed tile failed, in words; empty once one arrives.
    const QString& lastError() const { return lastError_; }
    int requestsStarted() const { return requestsStarted_; }

    // Empties the memory caches of every source and the disk cache.
    static void clearCaches();
    static QString cacheDirectory();

signals:
    void tilesChanged();

private:
    void pump();
    void finished(const MapTileID& id, QNetworkReply* reply);
    void received(const MapTileID& id, QNetworkReply* reply);
    void fail(const MapTileID& id, const QString& why);
    void insertTile(const MapTileID& id, const QImage& image);

    MapTileSettings settings_;
    Clock clock_;
    QNetworkAccessManager* network_ = nullptr;
    // Tiles in memory, each costing its bytes.
    QCache<MapTileID, QImage> memory_{qsizetype(cacheBudgetBytes(MemoryCache::mapTiles))};
    CacheMeter::Registration memoryMeter_{MemoryCache::mapTiles, [this] { return std::int64_t(memory_.totalCost()); }};
    std::vector<MapTileID> wanted_;
    std::map<MapTileID, QPointer<QNetworkReply>> replies_;
    // What each reply has delivered so far.
    std::map<MapTileID, QByteArray> bodies_;
    QString lastError_;
    std::map<MapTileID, std::chrono::steady_clock::time_point> failedAt_;
    bool failing_ = false;
    int requestsStarted_ = 0;
};

}  // namespace ovra
