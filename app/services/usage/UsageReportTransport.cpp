#include "services/usage/UsageReportTransport.hpp"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace ovra {

NetworkUsageTransport::NetworkUsageTransport(QObject* parent, int timeoutMilliseconds)
    : QObject(parent), network_(new QNetworkAccessManager(this)), timeoutMilliseconds_(timeoutMilliseconds) {
    network_->setCookieJar(nullptr);
    network_->setCache(nullptr);
}

void NetworkUsageTransport::send(const UsageReportRequest& request, std::function<void(bool accepted)> done) {
    QMetaObject::invokeMethod(
        this,
        [this, request, done = std::move(done)]() mutable {
            QNetworkRequest http(QUrl(QString::fromStdString(request.endpoint.text()), QUrl::StrictMode));
            http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray::fromStdString(request.contentType));
            http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
            http.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
            http.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
            http.setTransferTimeout(timeoutMilliseconds_);
            QNetworkReply* reply = network_->post(http, QByteArray::fromStdString(request.body));
            connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                const int code = status.isValid() ? status.toInt() : -1;
                const bool accepted = reply->error() == QNetworkReply::NoError && code >= 200 && code <= 299;
                reply->deleteLater();
                done(accepted);
            });
        },
        Qt::QueuedConnection);
}

}  // namespace ovra
