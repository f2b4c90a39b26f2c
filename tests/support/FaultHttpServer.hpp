#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, running on a thread of its
// own (a test that blocks waiting for a result never stalls it). Each path is
// scripted with a list of responses, taken one per request (the last one
// repeats), and each response can misbehave on purpose. The server counts
// connections, requests per path and client aborts, and records every
// request's headers.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace ovra::testsupport {

struct FaultResponse {
    enum class Framing {
        contentLength,  // "Content-Length" with the real (or declared) length
        chunked,        // "Transfer-Encoding: chunked"
        close,          // no length: the body ends when the connection closes
    };

    int status = 200;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Framing framing = Framing::contentLength;

    // Announced length instead of the body's own (truncation by length).
    std::optional<std::int64_t> declaredLength;
    // Sends only this many body bytes, then closes (or resets) the connection.
    std::optional<std::int64_t> cutAfter;
    // Ends a cut with a reset (RST) instead of an orderly close.
    bool reset = false;
    // Raw bytes instead of an HTTP response; the connection then closes.
    std::optional<QByteArray> garbage;
    // Answers 302 with this location (relative to the server or absolute).
    std::optional<QString> redirectTo;
    // Waits this long before the status line.
    std::chrono::milliseconds headerDelay{0};
    // Sends the body in pieces of this many bytes, one every `trickleInterval`.
    std::int64_t trickleBytes = 0;
    std::chrono::milliseconds trickleInterval{0};
    // Sends the headers and then nothing at all.
    bool stall = false;
    // Holds the whole response until the gate of this name is released.
    std::optional<QString> gate;
    // A chunked body without end: blocks of this many bytes, sent as fast as
    // the client takes them until it closes the connection (or `endlessLimit`
    // bytes have gone, so a client that never stops cannot keep the server
    // busy for ever).
    std::int64_t endlessBlockBytes = 0;
    std::int64_t endlessLimit = 4LL * 1024 * 1024 * 1024;

    static FaultResponse endless(std::int64_t blockBytes = 1024 * 1024);

    static FaultResponse ok(QByteArray body, QByteArray contentType = "image/jpeg");
    static FaultResponse withStatus(int status);
};

class FaultHttpServer {
public:
    // Starts listening on 127.0.0.1 on a free port.
    FaultHttpServer();
    ~FaultHttpServer();
    FaultHttpServer(const FaultHttpServer&) = delete;
    FaultHttpServer& operator=(const FaultHttpServer&) = delete;

    quint16 port() const;
    QUrl url(const QString& path) const;

    // Requests for `path` take these responses in order; the last repeats.
    // An unscripted path answers 404.
    void script(const QString& path, std::vector<FaultResponse> responses);

    // Gates start closed; releasing lets every held and later response go.
    void closeGate(const QString& name);
    void releaseGate(const QString& name);
    // Responses held at the gate right now.
    int heldAt(const QString& name) const;

    int connections() const;
    int requests() const;
    int requests(const QString& path) const;
    // Connections the client closed while a response was still due.
    int clientAborts() const;
    // Body bytes of endless responses handed to the connections so far.
    std::int64_t endlessBytesSent() const;
    // Paths in the order their requests arrived.
    std::vector<QString> requestPaths() const;
    // Header of the latest request for the path (names are case-insensitive).
    QByteArray lastHeader(const QString& path, const QByteArray& name) const;
    // Method and body of the latest request for the path.
    QByteArray lastMethod(const QString& path) const;
    QByteArray lastBody(const QString& path) const;

    // Wait, while processing this thread's events, until `condition` holds;
    // false after the timeout.
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// JPEG bytes of a plain image, for scripted bodies.
QByteArray jpegBytes(int width, int height, int quality = 80);

}  // namespace ovra::testsupport
