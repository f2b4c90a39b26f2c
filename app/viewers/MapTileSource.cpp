/*
 * Picks the tile address, downloads the wanted tiles and keeps the decoded pictures in memory for
 * the view to paint. setWanted stores the wish list and aborts what fell off it; pump starts
 * requests from that list until the limit is reached; received collects bytes as they arrive;
 * finished decodes them or records a failure. Each success or failure ends in tilesChanged and
 * another pump, so the list works itself off without a timer. The entry in replies_ decides
 * whether a reply still counts: it is removed before a tile is dropped or decoded, and signals
 * from a reply that is not listed are ignored.
 */
#include "viewers/MapTileSource.hpp"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

#include "services/images/DevelopmentImageHost.hpp"
#include "services/images/ImagePipeline.hpp"

#ifndef OVRA_MAP_TILE_URL
#define OVRA_MAP_TILE_URL ""
#endif
#ifndef OVRA_MAP_TILE_ATTRIBUTION
#define OVRA_MAP_TILE_ATTRIBUTION ""
#endif
#ifndef OVRA_MAP_TILE_ATTRIBUTION_URL
#define OVRA_MAP_TILE_ATTRIBUTION_URL ""
#endif
#ifndef OVRA_MAP_TILE_MAX_ZOOM
#define OVRA_MAP_TILE_MAX_ZOOM 19
#endif

namespace ovra {

namespace {

std::optional<MapTileSettings>& heldTestingSettings() {
    static std::optional<MapTileSettings> settings;
    return settings;
}

// Lets the static clearCaches reach the sources that exist: the constructor adds each one and the
// destructor removes it. The set has no lock, so sources must be made and destroyed on one thread.
std::set<MapTileSource*>& liveSources() {
    static std::set<MapTileSource*> sources;
    return sources;
}

// QUrl::host() gives an IPv6 host without its square brackets, so the bare form is the one to
// compare with.
bool isLoopback(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

}  // namespace

MapTileSettings MapTileSettings::build() {
    // While developing, the made-up tiles of the picture server on this
    // computer stand in, so that nothing asks a public tile server.
    static const std::optional<DevelopmentImageHost> host = DevelopmentImageHost::fromEnvironment();
    // The host is looked up once per process, at the first call; its answer is kept in the static
    // and decides every later call too.
    if (host) return developmentHost(QString::fromStdString(host->base()));
    MapTileSettings s;
    s.urlTemplate = QString::fromUtf8(OVRA_MAP_TILE_URL);
    s.attribution = QString::fromUtf8(OVRA_MAP_TILE_ATTRIBUTION);
    s.attributionURL = QString::fromUtf8(OVRA_MAP_TILE_ATTRIBUTION_URL);
    s.maximumZoom = OVRA_MAP_TILE_MAX_ZOOM;
    return s;
}

// Slashes at the end of the base are cut first, so a base ending in "//" still gives a single
// slash before "tiles".
MapTileSettings MapTileSettings::developmentHost(const QString& base) {
    QString root = base;
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    MapTileSettings s;
    s.urlTemplate = root + QStringLiteral("/tiles/{z}/{x}/{y}.png");
    s.attribution = QStringLiteral("Made-up tiles · development image host");
    s.maximumZoom = 19;
    return s;
}

void MapTileSettings::setForTesting(std::optional<MapTileSettings> settings) {
    heldTestingSettings() = std::move(settings);
}

std::optional<MapTileSettings> MapTileSettings::testingSettings() { return heldTestingSettings(); }

// Testing settings win while they are held. The argument of value_or is evaluated first, so
// build() runs in either case.
MapTileSettings MapTileSettings::current() { return heldTestingSettings().value_or(build()); }

// Fills in the tile's numbers, then checks the finished text: z 3, x 4, y 2 turn
// "/{z}/{x}/{y}.png" into "/3/4/2.png". Callers take an empty result to mean that this tile cannot
// be requested.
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
    // The clock times only the wait after a failure. Passing another one lets a caller move past
    // retryDelay without waiting.
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
    liveSources().insert(this);
}

MapTileSource::~MapTileSource() {
    liveSources().erase(this);
    for (auto& [id, reply] : replies_)
        if (reply) {
            // abort() emits finished at once. Without the disconnect that would call into an
            // object being destroyed and erase from replies_ while this loop walks it.
            reply->disconnect(this);
            reply->abort();
        }
}

void MapTileSource::clearCaches() {
    for (MapTileSource* source : liveSources()) {
        // Slots of tilesChanged run inside this loop, so they must not destroy a source: that
        // would erase from the set being walked.
        source->memory_.clear();
        if (source->network_)
            if (auto* disk = qobject_cast<QNetworkDiskCache*>(source->network_->cache())) disk->clear();
        emit source->tilesChanged();
    }
    // Also covers tiles left on disk when no source has created its network manager yet.
    QDir(cacheDirectory()).removeRecursively();
}

// The cache keeps ownership. The pointer is null when the tile is not held and may dangle after
// the next insert or clear, so use it at once and do not store it.
const QImage* MapTileSource::tile(const MapTileID& id) const { return memory_.object(id); }

void MapTileSource::insertTile(const MapTileID& id, const QImage& image) {
    // The cache takes ownership and deletes the image straight away if its cost exceeds the whole
    // budget, so the pointer must not be used after the insert.
    auto* tile = new QImage(image.convertToFormat(QImage::Format_RGB32));
    memory_.insert(id, tile, qsizetype(pictureCacheCost(tile->width(), tile->height())));
}

void MapTileSource::adopt(const MapTileID& id, const QImage& image) {
    insertTile(id, image);
    emit tilesChanged();
}

void MapTileSource::setWanted(const std::vector<MapTileID>& tiles) {
    if (!isEnabled()) return;
    wanted_ = tiles;
    const std::set<MapTileID> keep(tiles.begin(), tiles.end());
    // Tiles that left the view are not worth the bandwidth any more.
    for (auto it = replies_.begin(); it != replies_.end();) {
        if (!keep.contains(it->first)) {
            // The copy keeps the reply reachable once its map entry is gone. Disconnecting before
            // abort() stops the finished signal from re-entering this object in the middle of the
            // loop.
            QPointer<QNetworkReply> reply = it->second;
            bodies_.erase(it->first);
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
    // The list is served from the front, so its order is the priority. A tile that is skipped does
    // not use up a place.
    for (const MapTileID& id : wanted_) {
        if (int(replies_.size()) >= maximumConcurrent) break;
        if (memory_.contains(id) || replies_.contains(id)) continue;
        // A tile that failed at 0 s is passed over at 29 s and asked for again at 30 s, but only
        // when something calls pump by then.
        if (auto failed = failedAt_.find(id); failed != failedAt_.end() && now - failed->second < retryDelay) continue;
        const QString address = settings_.address(id);
        if (address.isEmpty()) continue;
        // Created with the first real request, so a source that never asks for a tile opens no
        // disk cache.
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
        // The cache answers while a tile is fresh and asks the server again
        // (conditionally) once it has expired.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // A transfer that stalls for 20 seconds is aborted by Qt and arrives in finished as an
        // error, which frees its place.
        request.setTransferTimeout(20000);
        QNetworkReply* reply = network_->get(request);
        // Qt's network thread holds at most this much unread: the bytes are
        // counted here as they arrive, not after the whole reply is in.
        reply->setReadBufferSize(readBufferBytes);
        ++requestsStarted_;
        // Listed before the signals are connected, because received and finished accept only the
        // reply stored here for the tile.
        replies_[id] = reply;
        bodies_[id].clear();
        connect(reply, &QNetworkReply::readyRead, this, [this, id, reply] { received(id, reply); });
        connect(reply, &QNetworkReply::finished, this, [this, id, reply] { finished(id, reply); });
    }
}

namespace {

QString tileName(const MapTileID& id) { return QStringLiteral("%1/%2/%3").arg(id.z).arg(id.x).arg(id.y); }

QString tooLarge(const MapTileID& id) {
    return QStringLiteral("Map tile %1 is larger than %2 MB; the download was stopped")
        .arg(tileName(id))
        .arg(MapTileSource::maximumTileBytes / (1024 * 1024));
}

}  // namespace

void MapTileSource::received(const MapTileID& id, QNetworkReply* reply) {
    auto it = replies_.find(id);
    if (it == replies_.end() || it->second != reply) return;
    QByteArray& body = bodies_[id];
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the limit ends the download before any of the body is read.
    if (declared.isValid() && declared.toLongLong() > maximumTileBytes) {
        fail(id, tooLarge(id));
        return;
    }
    while (reply->bytesAvailable() > 0) {
        const QByteArray piece = reply->read(std::min<qint64>(reply->bytesAvailable(), readBufferBytes));
        if (piece.isEmpty()) break;
        // Checked before appending, so a body never exceeds the limit; exactly 2 MB still passes.
        // fail erases the entry that body refers to, hence the immediate return.
        if (body.size() + piece.size() > maximumTileBytes) {
            fail(id, tooLarge(id));
            return;
        }
        body += piece;
    }
}

void MapTileSource::fail(const MapTileID& id, const QString& why) {
    // Stopped where it stands: the reply and what it brought are dropped,
    // and an unfinished reply leaves nothing in the disk cache.
    if (auto it = replies_.find(id); it != replies_.end()) {
        QPointer<QNetworkReply> reply = it->second;
        replies_.erase(it);
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
    bodies_.erase(id);
    // Must be set before pump below, or the tile that just failed would be requested again at
    // once.
    failedAt_[id] = clock_();
    failing_ = true;
    lastError_ = why;
    emit tilesChanged();
    pump();
}

void MapTileSource::finished(const MapTileID& id, QNetworkReply* reply) {
    auto it = replies_.find(id);
    if (it == replies_.end() || it->second != reply) {
        reply->deleteLater();
        return;
    }
    // Picks up bytes still waiting in the reply. This may itself call fail, which removes the
    // entry, so the map is checked again afterwards.
    received(id, reply);
    if (!replies_.contains(id)) return;  // stopped as too large
    replies_.erase(id);
    // Deletion waits for the event loop, so status and error can still be read below.
    reply->deleteLater();
    const QByteArray body = std::exchange(bodies_[id], {});
    bodies_.erase(id);
    // Gives 0 when the reply carries no HTTP status; that is let through, and the picture check
    // decides.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    QString why;
    if (reply->error() != QNetworkReply::NoError)
        why = QStringLiteral("Map tile %1 could not be loaded: %2").arg(tileName(id), reply->errorString());
    else if (status != 0 && status != 200)
        why = QStringLiteral("Map tile %1 answered HTTP %2").arg(tileName(id)).arg(status);
    else {
        QBuffer buffer;
        buffer.setData(body);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Asks for the size before the pixels are decoded. If the size cannot be told, it is
        // invalid and the tile is refused.
        const QSize size = reader.size();
        // A tile is a few hundred pixels square; a picture that claims to be
        // larger is not decoded.
        if (!size.isValid() || size.width() > maximumTileSide || size.height() > maximumTileSide ||
            !reader.read(&image))
            why = QStringLiteral("Map tile %1 is not a map picture").arg(tileName(id));
    }
    if (!why.isEmpty()) {
        failedAt_[id] = clock_();
        failing_ = true;
        lastError_ = why;
    } else {
        failedAt_.erase(id);
        failing_ = false;
        lastError_.clear();
        insertTile(id, image);
    }
    emit tilesChanged();
    pump();
}

}  // namespace ovra
