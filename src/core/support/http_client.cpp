/*
 * Makes blocking HTTP GET and form POST requests by running a local event loop until the reply
 * finishes or a timer aborts it. Each call owns its own network manager. Wait reads the status and
 * body, decoding the body as GBK when the content type names gbk or gb2312 and as UTF-8 otherwise.
 */
#include "http_client.h"

#include "gbk_codec.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace {

QString DecodeBody(const QByteArray &body, const QByteArray &contentType)
{
    // A substring match, so "text/html; charset=GBK" counts.
    if (contentType.toLower().contains("gbk") || contentType.toLower().contains("gb2312")) {
        return DecodeGbk(body);
    }
    return QString::fromUtf8(body);
}

THttpReply Wait(QNetworkReply *reply)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // On timeout, abort ends the reply with an error and emits finished, which also quits the
    // loop.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(Http::TimeoutSeconds * 1000);
    // A reply that has already finished will not emit finished again, so the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    THttpReply result;
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // Only a 2xx status without a network error counts; a 404 keeps Status 404 and the error text,
    // with no Body.
    if (reply->error() == QNetworkReply::NoError && result.Status >= 200 && result.Status < 300) {
        result.Ok = true;
        result.Body = DecodeBody(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    } else {
        result.Error = reply->errorString();
    }
    reply->deleteLater();
    return result;
}

} // namespace

THttpReply Http::Get(const QString &url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    return Wait(manager.get(request));
}

THttpReply Http::PostForm(const QString &url, const QList<QPair<QString, QString>> &fields)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    for (const auto &[name, value] : fields)
        form.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(name)),
                          QString::fromUtf8(QUrl::toPercentEncoding(value)));
    return Wait(manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
}
