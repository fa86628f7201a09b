/*
 * Runs one HTTP GET at a time against the site. fetch ends any earlier request and answers from
 * the disk cache when it holds a fresh copy. Otherwise it refuses an XML request that has no
 * token, or calls send. send starts the reply and the silence timer, readSome gathers bytes and
 * restarts that timer, and finish sorts out the result: it emits arrived, sends again through the
 * retry timer, or emits failed through giveUp. address_, kind_, received_ and the two try counters
 * hold the state of the request under way.
 */
#include "lookup/BoardGameGeekClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace brivanto::lookup {

LookupTimings& LookupTimings::real()
{
    // A function-local static, built with the struct's defaults on the first call and the same
    // object on every later one.
    static LookupTimings timings;
    return timings;
}

QString tokenMessage(bool refused)
{
    // Only the first sentence depends on the case; the explanation after the blank line (CR LF CR
    // LF) is the same for both.
    const QString first = refused
                              ? QStringLiteral("Attenzione: BoardGameGeek ha rifiutato il token di accesso.")
                              : QStringLiteral("Attenzione: manca il token di accesso a BoardGameGeek.");
    return first +
           QStringLiteral(
               "\r\n\r\nBoardGameGeek chiede a ogni utente di registrare un'applicazione nella pagina "
               "\"Using the XML API\" del sito e di usare il token che ne riceve. Incollare il token nel "
               "campo \"Token di BoardGameGeek\" della finestra di ricerca: resta nella cartella "
               "personale dell'utente, leggibile solo da lui.");
}

BoardGameGeekClient::BoardGameGeekClient(QString baseAddress, QString token, LookupCache cache,
                                         QObject* parent)
    : QObject(parent), base_(std::move(baseAddress)), token_(std::move(token)), cache_(std::move(cache)),
      network_(new QNetworkAccessManager(this))
{
    // Each timer fires once per start: readSome restarts the silence timer on every read, and
    // retryAfter starts the retry timer anew for each wait.
    silence_.setSingleShot(true);
    retry_.setSingleShot(true);
    // timedOut_ is set before the abort, so that finish reports a timeout rather than a generic
    // network error.
    connect(&silence_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (reply_)
            reply_->abort();
    });
    // A retry repeats the same address_ and kind_ and keeps the try counters, so successive waits
    // grow.
    connect(&retry_, &QTimer::timeout, this, &BoardGameGeekClient::send);
}

BoardGameGeekClient::~BoardGameGeekClient()
{
    // Disconnects and aborts any live reply, so none of its signals reaches this object
    // afterwards.
    cancel();
}

QUrl BoardGameGeekClient::searchAddress(const QString& name) const
{
    QUrl url(base_ + QStringLiteral("/search"));
    QUrlQuery query;
    // QUrlQuery encodes the name, so spaces or '&' in it stay part of the query value.
    query.addQueryItem(QStringLiteral("query"), name);
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("boardgame,boardgameexpansion"));
    url.setQuery(query);
    return url;
}

QUrl BoardGameGeekClient::gameAddress(const QString& id) const
{
    QUrl url(base_ + QStringLiteral("/thing"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), id);
    // Asks for one game by id, with the extra parts of the answer that stats=1 and marketplace=1
    // turn on.
    query.addQueryItem(QStringLiteral("stats"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("marketplace"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

void BoardGameGeekClient::fetch(const QUrl& address, Kind kind)
{
    // Each fetch ends the previous request and resets both try counters, so a new lookup never
    // inherits the waits of an earlier one.
    cancel();
    address_ = address;
    kind_ = kind;
    acceptedTries_ = 0;
    busyTries_ = 0;
    // A fresh cached copy is returned before the token check, so an answer already on disk comes
    // back even without a token.
    if (const std::optional<QByteArray> cached = cache_.fresh(address)) {
        const QByteArray answer = *cached;
        // Reported from the event loop, as a network answer would be.
        retry_.stop();
        QTimer::singleShot(0, this, [this, answer, address] {
            // Drops the cached answer if cancel or another fetch changed address_, or a reply
            // started, before the event loop got here.
            if (address_ == address && !reply_)
                Q_EMIT arrived(address, answer, true);
        });
        return;
    }
    // Only XML requests need the token; pictures are fetched without it. The failure is emitted
    // from the event loop, like every other outcome.
    if (kind == Kind::Xml && token_.isEmpty()) {
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(tokenMessage(false)); });
        return;
    }
    send();
}

void BoardGameGeekClient::cancel()
{
    retry_.stop();
    silence_.stop();
    if (reply_) {
        // reply_ is cleared and the slots disconnected before the abort, so a finished signal from
        // the abort never reaches finish; deleteLater frees the reply from the event loop.
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // An empty address_ makes a cached answer still queued by fetch fail its address check.
    address_ = {};
}

qint64 BoardGameGeekClient::limit() const
{
    const LookupTimings& t = Timings::current();
    // Read afresh on each call, and chosen by the kind_ of the request under way.
    return kind_ == Kind::Xml ? t.maxAnswerBytes : t.maxPictureBytes;
}

void BoardGameGeekClient::send()
{
    QNetworkRequest request(address_);
    // The token goes to the API alone: a picture server of another host never sees it.
    if (address_.toString().startsWith(base_ + u'/'))
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Brivanto"));
    // Every attempt, first or retried, starts with no bytes and no flags, so a retry never mixes
    // with the leftovers of the attempt before.
    received_.clear();
    timedOut_ = false;
    tooLarge_ = false;
    reply_ = network_->get(request);
    QNetworkReply* reply = reply_;
    // metaDataChanged also leads to readSome because it brings Content-Length, so an announced
    // oversize answer is refused before its body arrives.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readSome(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { readSome(reply); });
    connect(reply_, &QNetworkReply::finished, this, &BoardGameGeekClient::finish);
    // The silence timer first measures the wait for the first byte; once readSome restarts it, it
    // measures each gap between bytes.
    silence_.start(Timings::current().answerTimeoutMs);
}

void BoardGameGeekClient::readSome(QNetworkReply* reply)
{
    // After an abort for size nothing more is read, so received_ never grows past the limit.
    if (tooLarge_)
        return;
    silence_.start(Timings::current().answerTimeoutMs);
    // Refused from the announced length when there is one, else as the bytes come.
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Example with the 16 MiB XML limit: a Content-Length of 20 MiB is refused at once. Without
    // the header, toLongLong gives 0; then 15 MiB held plus 2 MiB available is refused.
    if (announced > limit() || received_.size() + reply->bytesAvailable() > limit()) {
        tooLarge_ = true;
        reply->abort();
        return;
    }
    received_ += reply->readAll();
}

void BoardGameGeekClient::retryAfter(int milliseconds, const QString& message)
{
    // The seconds in the message are rounded up: 2000 ms gives 2, 2500 ms gives 3. busy() stays
    // true while the retry timer runs.
    Q_EMIT waiting(message.arg((milliseconds + 999) / 1000));
    retry_.start(milliseconds);
}

void BoardGameGeekClient::finish()
{
    // Handles one finished attempt in a fixed order: size, timeout, HTTP status, then network
    // error. The size and timeout checks come first because an abort for either also leaves an
    // error on the reply.
    QNetworkReply* reply = reply_;
    // A null reply_ means cancel already took the reply away.
    if (!reply)
        return;
    // Cleared first, so busy() and a queued cache answer see no request under way.
    reply_ = nullptr;
    reply->deleteLater();
    silence_.stop();
    // The last bytes may still sit in the reply when finished comes; reading them completes
    // received_ and can still find it too large.
    if (reply->error() == QNetworkReply::NoError)
        readSome(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const LookupTimings& t = Timings::current();
    if (tooLarge_)
        return giveUp(
            QStringLiteral("Attenzione: la risposta di BoardGameGeek supera %1 MB; la lettura è stata "
                           "interrotta e la scheda non è cambiata.")
                .arg((limit() + (1 << 20) - 1) >> 20));
    if (timedOut_)
        return giveUp(
            QStringLiteral("Attenzione: BoardGameGeek non ha risposto entro %1 secondi. Riprovare più "
                           "tardi.")
                .arg(t.answerTimeoutMs / 1000));
    if (status == 202) {
        // The counter rises before the check, so acceptedAttempts counts 202 answers. With the
        // defaults the waits are 2, 4, 6, 8 and 10 s, and the sixth 202 gives up.
        if (++acceptedTries_ >= t.acceptedAttempts)
            return giveUp(
                QStringLiteral("Attenzione: BoardGameGeek non ha ancora preparato la risposta. Riprovare "
                               "fra qualche minuto."));
        return retryAfter(
            t.acceptedRetryMs * acceptedTries_,
            QStringLiteral("BoardGameGeek sta preparando la risposta: nuovo tentativo fra %1 s…"));
    }
    // No retry: the same token would be refused again.
    if (status == 401 || status == 403)
        return giveUp(tokenMessage(true));
    if (status == 429 || status >= 500) {
        if (++busyTries_ >= t.busyAttempts)
            return giveUp(status == 429
                              ? QStringLiteral("Attenzione: BoardGameGeek ha ricevuto troppe richieste e "
                                               "chiede di attendere. Riprovare fra qualche minuto.")
                              : QStringLiteral("Attenzione: il server di BoardGameGeek non è "
                                               "disponibile (errore %1). Riprovare più tardi.")
                                    .arg(status));
        // With the defaults the waits are 5000 << 0 = 5 s, then 10 s, and the third busy answer
        // gives up.
        return retryAfter(t.busyBackoffMs << (busyTries_ - 1),
                          QStringLiteral("BoardGameGeek è occupato: nuovo tentativo fra %1 s…"));
    }
    if (status == 404)
        return giveUp(
            kind_ == Kind::Picture
                ? QStringLiteral("Attenzione: l'immagine della scatola non si trova più su BoardGameGeek.")
                : QStringLiteral(
                      "Attenzione: BoardGameGeek non conosce l'indirizzo richiesto (errore 404)."));
    // This error comes without an HTTP status, so it is checked after all the status cases.
    if (reply->error() == QNetworkReply::HostNotFoundError)
        return giveUp(
            QStringLiteral("Attenzione: il server di BoardGameGeek non è stato trovato. Controllare la "
                           "connessione a Internet."));
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return giveUp(
            status > 0
                ? QStringLiteral("Attenzione: BoardGameGeek ha risposto con un errore (%1).").arg(status)
                : QStringLiteral("Attenzione: non è stato possibile collegarsi a BoardGameGeek. "
                                 "Controllare la connessione a Internet."));
    const QByteArray answer = received_;
    // The answer is not cached here; the caller keeps it through remember once it has proved good.
    received_.clear();
    Q_EMIT arrived(address_, answer, false);
}

void BoardGameGeekClient::giveUp(const QString& message)
{
    // Leaves address_ and the counters as they are; the next fetch resets them.
    received_.clear();
    Q_EMIT failed(message);
}

} // namespace brivanto::lookup
