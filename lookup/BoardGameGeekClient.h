#pragma once

#include "lookup/LookupCache.h"
#include "platform/Seam.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace brivanto::lookup {

// How long the client waits. The program uses the real ones; tests shorten them.
struct LookupTimings
{
    int answerTimeoutMs = 15000; // no byte for this long: the site is not answering
    int acceptedRetryMs = 2000;  // "202: the answer is being prepared", first wait
    int acceptedAttempts = 6;    // then it says it could not be prepared
    int busyBackoffMs = 5000;    // 429 or 5xx, first wait, doubled each time
    int busyAttempts = 3;
    qint64 maxAnswerBytes = 16 * 1024 * 1024;  // an XML answer larger than this is refused
    qint64 maxPictureBytes = 24 * 1024 * 1024; // and so is a picture
    virtual ~LookupTimings() = default;
    static LookupTimings& real();
};
using Timings = platform::Seam<LookupTimings>;

// One request to the site at a time, as the site asks: an XML answer or a picture. Fresh answers
// come from the disk cache; the rest from the network, with the user's token as a bearer token
// (only to the API's own address, never to the picture servers), 202 answers asked again after
// a wait, 429 and 5xx answers backed off, and every failure turned into one Italian message. The
// token never appears in a message.
class BoardGameGeekClient : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Xml,
        Picture
    };

    // `baseAddress` is the API's ("https://boardgamegeek.com/xmlapi2").
    BoardGameGeekClient(QString baseAddress, QString token, LookupCache cache, QObject* parent = nullptr);
    ~BoardGameGeekClient() override;

    QUrl searchAddress(const QString& name) const;
    QUrl gameAddress(const QString& id) const;

    void fetch(const QUrl& address, Kind kind);
    // Keeps an answer that proved good (it parsed, it decoded) in the cache; a refused one is
    // never kept, so the next lookup asks again.
    void remember(const QUrl& address, const QByteArray& answer) const { cache_.store(address, answer); }
    // Stops the request under way; nothing is reported after it.
    void cancel();
    bool busy() const { return reply_ || retry_.isActive(); }

Q_SIGNALS:
    // A wait the user should see: "BoardGameGeek sta preparando la risposta…".
    void waiting(const QString& message);
    void arrived(const QUrl& address, const QByteArray& answer, bool fromCache);
    void failed(const QString& message);

private:
    void send();
    void readSome(QNetworkReply* reply);
    void finish();
    void giveUp(const QString& message);
    void retryAfter(int milliseconds, const QString& message);
    qint64 limit() const;

    QString base_;
    QString token_;
    LookupCache cache_;
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QTimer silence_;
    QTimer retry_;
    QUrl address_;
    Kind kind_ = Kind::Xml;
    QByteArray received_;
    int acceptedTries_ = 0;
    int busyTries_ = 0;
    bool timedOut_ = false;
    bool tooLarge_ = false;
};

// The message of a missing or refused token: the site asks each user to register an application
// on its "using the XML API" page, and the token goes into the lookup screen's token field.
QString tokenMessage(bool refused);

} // namespace brivanto::lookup
