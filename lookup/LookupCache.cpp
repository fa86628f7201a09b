/*
 * Keeps each answer in a file named by the SHA-256 hex of the encoded address. The file starts
 * with a signature line and a line with the store time in seconds. fresh returns the rest of the
 * file only when the signature matches and the age is within KeptSeconds.
 */
#include "lookup/LookupCache.h"

#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace brivanto::lookup {
namespace {

constexpr char Signature[] = "brivanto-bgg-cache 1\n";

qint64 nowSeconds()
{
    return platform::Clocks::current().now().toSecsSinceEpoch();
}

} // namespace

LookupCache::LookupCache()
    : folder_(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
              QStringLiteral("/boardgamegeek"))
{}

QString LookupCache::fileOf(const QUrl& address) const
{
    const QByteArray key = QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha256).toHex();
    return folder_ + u'/' + QString::fromLatin1(key);
}

std::optional<QByteArray> LookupCache::fresh(const QUrl& address) const
{
    QFile file(fileOf(address));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readLine keeps the '\n', which the signature also ends with; a file in any other format is
    // ignored.
    if (file.readLine(64) != Signature)
        return std::nullopt;
    bool ok = false;
    const qint64 stored = file.readLine(32).trimmed().toLongLong(&ok);
    const qint64 age = nowSeconds() - stored;
    // A negative age, from a clock set back, counts as stale, like an unreadable time.
    if (!ok || age < 0 || age > KeptSeconds)
        return std::nullopt;
    return file.readAll();
}

void LookupCache::store(const QUrl& address, const QByteArray& answer) const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder_))
        return;
    QSaveFile file(fileOf(address));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray heading = QByteArray(Signature) + QByteArray::number(nowSeconds()) + '\n';
    if (file.write(heading) != heading.size() || file.write(answer) != answer.size() || !file.flush()) {
        // cancelWriting discards the partial file and leaves any earlier copy as it was.
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace brivanto::lookup
