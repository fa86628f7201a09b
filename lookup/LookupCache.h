#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivanto::lookup {

// The site's answers kept on disk for a week, one file per address, so that looking up the same
// game again asks nothing of the network (and the site asks its users to cache). The time of each
// answer is written in its file and read against the platform clock.
class LookupCache
{
public:
    // The user's cache folder: QStandardPaths' cache location + "/boardgamegeek".
    LookupCache();
    explicit LookupCache(QString folder) : folder_(std::move(folder)) {}

    std::optional<QByteArray> fresh(const QUrl& address) const;
    // Written whole (temporary file, then renamed); a failure only costs a later request.
    void store(const QUrl& address, const QByteArray& answer) const;

    static constexpr qint64 KeptSeconds = 7 * 24 * 3600;

private:
    QString fileOf(const QUrl& address) const;
    QString folder_;
};

} // namespace brivanto::lookup
