#include "viewers/MapTileSource.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

#include "services/images/ImagePipeline.hpp"

#ifndef OVRA_MAP_TILE_URL
#define OVRA_MAP_TILE_URL ""
#endif
#ifndef OVRA_MAP_TILE_ATTRIBUTION
#define OVRA_MAP_TILE_ATTRIBUTION ""
#endif
#ifndef OVRA_MAP_TILE_MAX_ZOOM
#define OVRA_MAP_TILE_MAX_ZOOM 19
#endif

namespace ovra {

namespace {

std::optional<MapTileSettings>& testingSettings() {
    static std::optional<MapTileSettings> settings;
    return settings;
}

std::set<MapTileSource*>& liveSources() {
    static std::set<MapTileSource*> sources;
    return sources;
}

bool isLoopback(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

}  // namespace

MapTileSettings MapTileSettings::build() {
    MapTileSettings s;
    s.urlTemplate = QStringLiteral(OVRA_MAP_TILE_URL);
    s.attribution = QStringLiteral(OVRA_MAP_TILE_ATTRIBUTION);
    s.maximumZoom = OVRA_MAP_TILE_MAX_ZOOM;
    return s;
}

void MapTileSettings::setForTesting(std::optional<MapTileSettings> settings) {
    testingSettings() = std::move(settings);
}

MapTileSettings MapTileSettings::current() { return testingSettings().value_or(build()); }

QString MapTileSettings::address(const MapTileID& tile) const {
    if (urlTemplate.isEmpty()) return {};
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    // Tiles travel over https; plain http only to this machine.
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(url.host()))) return text;
    return {};
}

QString MapTileSource::cacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Ovra/MapTiles");
}

MapTileSource::MapTileSource(MapTileSettings settings, QObject* parent, Clock clock)
    : QObject(parent), settings_(std::move(settings)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
    liveSources().insert(this);
}

MapTileSource::~MapTileSource() {
    liveSources().erase(this);
    for (auto& [id, reply] : replies_)
        if (reply) reply->abort();
}

void MapTileSource::clearCaches() {
    for (MapTileSource* source : liveSources()) {
        source->memory_.clear();
        if (source->network_)
            if (auto* disk = qobject_cast<QNetworkDiskCache*>(source->network_->cache())) disk->clear();
        emit source->tilesChanged();
    }
    QDir(cacheDirectory()).removeRecursively();
}

const QImage* MapTileSource::tile(const MapTileID& id) const { return memory_.object(id); }

void MapTileSource::adopt(const MapTileID& id, const QImage& image) {
    memory_.insert(id, new QImage(image.convertToFormat(QImage::Format_RGB32)));
    emit tilesChanged();
}

void MapTileSource::setWanted(const std::vector<MapTileID>& tiles) {
    if (!isEnabled()) return;
    wanted_ = tiles;
    const std::set<MapTileID> keep(tiles.begin(), tiles.end());
    // Tiles that left the view are not worth the bandwidth any more.
    for (auto it = replies_.begin(); it != replies_.end();) {
        if (!keep.contains(it->first)) {
            QPointer<QNetworkReply> reply = it->second;
            it = replies_.erase(it);
            if (reply) {
                reply->disconnect(this);
                reply->abort();
                reply->deleteLater();
            }
        } else {
            ++it;
        }
    }
    pump();
}

void MapTileSource::pump() {
    const auto now = clock_();
    for (const MapTileID& id : wanted_) {
        if (int(replies_.size()) >= maximumConcurrent) break;
        if (memory_.contains(id) || replies_.contains(id)) continue;
        if (auto failed = failedAt_.find(id); failed != failedAt_.end() && now - failed->second < retryDelay) continue;
        const QString address = settings_.address(id);
        if (address.isEmpty()) continue;
        if (!network_) {
            network_ = new QNetworkAccessManager(this);
            auto* disk = new QNetworkDiskCache(network_);
            disk->setCacheDirectory(cacheDirectory());
            disk->setMaximumCacheSize(diskBytes);
            network_->setCache(disk);
        }
        QNetworkRequest request{QUrl(address)};
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          ImagePipeline::userAgent(QCoreApplication::applicationVersion()));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        request.setTransferTimeout(20000);
        QNetworkReply* reply = network_->get(request);
        ++requestsStarted_;
        replies_[id] = reply;
        connect(reply, &QNetworkReply::finished, this, [this, id, reply] { finished(id, reply); });
    }
}

void MapTileSource::finished(const MapTileID& id, QNetworkReply* reply) {
    reply->deleteLater();
    auto it = replies_.find(id);
    if (it == replies_.end() || it->second != reply) return;
    replies_.erase(it);
    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && (status == 0 || status == 200))
        image.loadFromData(reply->readAll());
    if (image.isNull()) {
        failedAt_[id] = clock_();
        if (!failing_) failing_ = true;
    } else {
        failedAt_.erase(id);
        failing_ = false;
        memory_.insert(id, new QImage(image.convertToFormat(QImage::Format_RGB32)));
    }
    emit tilesChanged();
    pump();
}

}  // namespace ovra
