#include "FaultHttpServer.hpp"

#include <sys/socket.h>

#include <mutex>
#include <set>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace ovra::testsupport {

FaultResponse FaultResponse::ok(QByteArray body, QByteArray contentType) {
    FaultResponse response;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", std::move(contentType));
    return response;
}

FaultResponse FaultResponse::endless(std::int64_t blockBytes) {
    FaultResponse response;
    response.headers.emplace_back("Content-Type", "image/jpeg");
    response.framing = Framing::chunked;
    response.endlessBlockBytes = blockBytes;
    return response;
}

FaultResponse FaultResponse::withStatus(int status) {
    FaultResponse response;
    response.status = status;
    response.body = "status " + QByteArray::number(status);
    response.headers.emplace_back("Content-Type", "text/plain");
    return response;
}

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

struct Connection {
    // Only `guard` is read while the socket may be going away: a pointer to
    // a socket being destroyed must not be cast back to QTcpSocket.
    QPointer<QObject> guard;
    QTcpSocket* raw = nullptr;
    QTcpSocket* socket() const { return guard ? raw : nullptr; }
    QByteArray buffer;
    bool busy = false;  // a response is due or being sent
};

}  // namespace

struct FaultHttpServer::Impl {
    QThread thread;
    QObject* context = nullptr;
    QTcpServer* server = nullptr;
    quint16 port = 0;

    mutable std::mutex mutex;
    std::map<QString, std::vector<FaultResponse>> scripts;
    std::map<QString, std::size_t> served;
    std::map<QString, std::map<QByteArray, QByteArray>> lastHeaders;
    std::map<QString, QByteArray> lastMethods;
    std::map<QString, QByteArray> lastBodies;
    std::vector<QString> paths;
    int connections = 0;
    int requests = 0;
    int aborts = 0;
    std::int64_t endlessSent = 0;

    // Server thread only.
    std::set<QString> closedGates;
    std::map<QString, std::vector<std::function<void()>>> held;

    void accept() {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            {
                std::lock_guard lock(mutex);
                ++connections;
            }
            auto connection = std::make_shared<Connection>();
            connection->guard = socket;
            connection->raw = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { readRequests(connection); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, connection] {
                if (connection->busy) {
                    std::lock_guard lock(mutex);
                    ++aborts;
                }
                connection->busy = false;
                if (connection->guard) connection->guard->deleteLater();
            });
        }
    }

    void readRequests(const std::shared_ptr<Connection>& connection) {
        if (!connection->socket()) return;
        connection->buffer += connection->socket()->readAll();
        while (!connection->busy) {
            const qsizetype end = connection->buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = connection->buffer.left(end);
            const QList<QByteArray> lines = head.split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            const QString path = QString::fromLatin1(requestLine.value(1));
            std::map<QByteArray, QByteArray> headers;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0) headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
            }
            // A request body (POST) is read whole before the request counts.
            const qsizetype bodyLength =
                headers.contains("content-length") ? headers["content-length"].toLongLong() : 0;
            if (connection->buffer.size() < end + 4 + bodyLength) return;
            const QByteArray body = connection->buffer.mid(end + 4, bodyLength);
            connection->buffer.remove(0, end + 4 + bodyLength);
            {
                std::lock_guard lock(mutex);
                lastMethods[path] = requestLine.value(0);
                lastBodies[path] = body;
            }
            FaultResponse response = FaultResponse::withStatus(404);
            {
                std::lock_guard lock(mutex);
                ++requests;
                paths.push_back(path);
                lastHeaders[path] = std::move(headers);
                if (const auto found = scripts.find(path); found != scripts.end() && !found->second.empty()) {
                    std::size_t& index = served[path];
                    response = found->second[std::min(index, found->second.size() - 1)];
                    ++index;
                }
            }
            connection->busy = true;
            respond(connection, std::move(response));
        }
    }

    void respond(const std::shared_ptr<Connection>& connection, FaultResponse response) {
        if (response.gate && closedGates.contains(*response.gate)) {
            const QString gate = *response.gate;
            held[gate].push_back([this, connection, response] {
                if (connection->socket() && connection->busy) afterGate(connection, response);
            });
            return;
        }
        afterGate(connection, std::move(response));
    }

    void afterGate(const std::shared_ptr<Connection>& connection, FaultResponse response) {
        if (response.headerDelay.count() > 0) {
            QTimer::singleShot(response.headerDelay, connection->socket(),
                               [this, connection, response] { send(connection, response); });
            return;
        }
        send(connection, response);
    }

    void send(const std::shared_ptr<Connection>& connection, const FaultResponse& response) {
        QTcpSocket* socket = connection->socket();
        if (!socket) return;
        if (response.garbage) {
            socket->write(*response.garbage);
            finish(connection, true, false);
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.redirectTo ? 302 : response.status) + ' ' +
                          reasonPhrase(response.redirectTo ? 302 : response.status) + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        QByteArray body = response.redirectTo ? QByteArray() : response.body;
        if (response.redirectTo) head += "Location: " + response.redirectTo->toUtf8() + "\r\n";
        const bool cut = response.cutAfter && *response.cutAfter < body.size();
        QByteArray sent = cut ? body.left(*response.cutAfter) : body;
        bool closeAfter = cut;
        switch (response.framing) {
        case FaultResponse::Framing::contentLength: {
            const std::int64_t length = response.declaredLength.value_or(body.size());
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
            if (length > sent.size()) closeAfter = true;
            break;
        }
        case FaultResponse::Framing::chunked:
            head += "Transfer-Encoding: chunked\r\n";
            sent = QByteArray::number(body.size(), 16) + "\r\n" + sent;
            if (!cut) sent += "\r\n0\r\n\r\n";
            break;
        case FaultResponse::Framing::close:
            head += "Connection: close\r\n";
            closeAfter = true;
            break;
        }
        head += "\r\n";
        socket->write(head);
        if (response.stall) return;
        if (response.endlessBlockBytes > 0) {
            sendEndlessly(connection, response.endlessBlockBytes, response.endlessLimit);
            return;
        }  // stays busy: a client that gives up counts as an abort
        if (response.trickleBytes > 0 && !sent.isEmpty()) {
            trickle(connection, sent, 0, response.trickleBytes, response.trickleInterval, closeAfter, response.reset);
            return;
        }
        socket->write(sent);
        finish(connection, closeAfter, response.reset);
    }

    // Keeps two blocks queued on the socket: a client that reads slowly
    // slows the server down, one that has gone ends it.
    void sendEndlessly(const std::shared_ptr<Connection>& connection, std::int64_t blockBytes, std::int64_t limit) {
        QTcpSocket* socket = connection->socket();
        if (!socket) return;
        const QByteArray block =
            QByteArray::number(blockBytes, 16) + "\r\n" + QByteArray(qsizetype(blockBytes), '\xAB') + "\r\n";
        auto sent = std::make_shared<std::int64_t>(0);
        const auto topUp = [this, connection, block, blockBytes, limit, sent] {
            QTcpSocket* socket = connection->socket();
            if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
            while (socket->bytesToWrite() < 2 * block.size()) {
                if (*sent >= limit) {
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(block);
                *sent += blockBytes;
                std::lock_guard lock(mutex);
                endlessSent += blockBytes;
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
    }

    void trickle(const std::shared_ptr<Connection>& connection, QByteArray data, qsizetype offset, std::int64_t piece,
                 std::chrono::milliseconds interval, bool closeAfter, bool reset) {
        QTcpSocket* socket = connection->socket();
        if (!socket) return;
        socket->write(data.mid(offset, piece));
        socket->flush();
        offset += piece;
        if (offset >= data.size()) {
            finish(connection, closeAfter, reset);
            return;
        }
        QTimer::singleShot(interval, socket,
                           [=, this] { trickle(connection, data, offset, piece, interval, closeAfter, reset); });
    }

    void finish(const std::shared_ptr<Connection>& connection, bool close, bool reset) {
        QTcpSocket* socket = connection->socket();
        connection->busy = false;
        if (!close) {
            if (!connection->buffer.isEmpty()) readRequests(connection);
            return;
        }
        socket->flush();
        if (socket->bytesToWrite() > 0) socket->waitForBytesWritten(2000);
        if (reset) {
            linger zero{1, 0};
            ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &zero, sizeof zero);
            socket->abort();
        } else {
            socket->disconnectFromHost();
        }
    }

    void release(const QString& gate) {
        closedGates.erase(gate);
        auto waiting = std::move(held[gate]);
        held.erase(gate);
        for (auto& resume : waiting) resume();
    }

    template <class F>
    void onServerThread(F&& work) {
        QMetaObject::invokeMethod(context, std::forward<F>(work), Qt::BlockingQueuedConnection);
    }
};

FaultHttpServer::FaultHttpServer() : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.context = new QObject;
    impl.context->moveToThread(&impl.thread);
    impl.thread.start();
    impl.onServerThread([&impl] {
        impl.server = new QTcpServer(impl.context);
        QObject::connect(impl.server, &QTcpServer::newConnection, impl.context, [&impl] { impl.accept(); });
        impl.server->listen(QHostAddress::LocalHost, 0);
        impl.port = impl.server->serverPort();
    });
}

FaultHttpServer::~FaultHttpServer() {
    Impl& impl = *impl_;
    impl.onServerThread([&impl] {
        impl.held.clear();
        delete impl.context;  // the server and every connection with it
        impl.context = nullptr;
        impl.thread.quit();
    });
    impl.thread.wait();
}

quint16 FaultHttpServer::port() const { return impl_->port; }

QUrl FaultHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(impl_->port).arg(path));
}

void FaultHttpServer::script(const QString& path, std::vector<FaultResponse> responses) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[path] = std::move(responses);
    impl_->served[path] = 0;
}

void FaultHttpServer::closeGate(const QString& name) {
    Impl& impl = *impl_;
    impl.onServerThread([&impl, name] { impl.closedGates.insert(name); });
}

void FaultHttpServer::releaseGate(const QString& name) {
    Impl& impl = *impl_;
    impl.onServerThread([&impl, name] { impl.release(name); });
}

int FaultHttpServer::heldAt(const QString& name) const {
    Impl& impl = *impl_;
    int count = 0;
    impl.onServerThread([&impl, &count, name] {
        const auto found = impl.held.find(name);
        count = found == impl.held.end() ? 0 : static_cast<int>(found->second.size());
    });
    return count;
}

int FaultHttpServer::connections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

int FaultHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int FaultHttpServer::requests(const QString& path) const {
    std::lock_guard lock(impl_->mutex);
    int count = 0;
    for (const auto& seen : impl_->paths) count += seen == path ? 1 : 0;
    return count;
}

std::int64_t FaultHttpServer::endlessBytesSent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->endlessSent;
}

int FaultHttpServer::clientAborts() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->aborts;
}

std::vector<QString> FaultHttpServer::requestPaths() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->paths;
}

QByteArray FaultHttpServer::lastMethod(const QString& path) const {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->lastMethods.find(path);
    return found == impl_->lastMethods.end() ? QByteArray() : found->second;
}

QByteArray FaultHttpServer::lastBody(const QString& path) const {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->lastBodies.find(path);
    return found == impl_->lastBodies.end() ? QByteArray() : found->second;
}

QByteArray FaultHttpServer::lastHeader(const QString& path, const QByteArray& name) const {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->lastHeaders.find(path);
    if (found == impl_->lastHeaders.end()) return {};
    const auto header = found->second.find(name.toLower());
    return header == found->second.end() ? QByteArray() : header->second;
}

bool FaultHttpServer::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start();
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        loop.exec();
    }
    return true;
}

QByteArray jpegBytes(int width, int height, int quality) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / std::max(1, width), (y * 255) / std::max(1, height), 128);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

}  // namespace ovra::testsupport
