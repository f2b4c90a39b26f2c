#pragma once
// How a usage report leaves the machine.

#include <QNetworkAccessManager>
#include <QObject>

#include <functional>

#include "usage/UsageReport.hpp"

namespace ovra {

class UsageReportTransport {
public:
    virtual ~UsageReportTransport() = default;
    // Sends the request and calls `done` once, with true only when the
    // endpoint answered with a status from 200 to 299.
    virtual void send(const UsageReportRequest& request, std::function<void(bool accepted)> done) = 0;
};

// One POST per report: no cookies sent or kept, no cache, no redirect
// followed (a redirected POST would be retried as a GET and look accepted),
// a 15-second timeout. Sends run on the thread of the transport object.
class NetworkUsageTransport final : public QObject, public UsageReportTransport {
    Q_OBJECT
public:
    explicit NetworkUsageTransport(QObject* parent = nullptr, int timeoutMilliseconds = 15000);
    void send(const UsageReportRequest& request, std::function<void(bool accepted)> done) override;

private:
    QNetworkAccessManager* network_;
    int timeoutMilliseconds_;
};

}  // namespace ovra
