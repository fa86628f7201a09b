/*
 * Finds the lookup's settings: the API base address comes from the program's ini file or a
 * built-in default, and the token lives in a per-user file that this code reads and writes.
 */
#include "lookup/LookupSettings.h"

#include "platform/ProfileFile.h"
#include "storage/FieldText.h"
#include "storage/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace brivanto::lookup {

QString programSettingsFile()
{
    return programFolder() + QStringLiteral("Brivanto.ini");
}

QString apiBaseAddress()
{
    const QString address =
        trimmed(platform::readProfileString(programSettingsFile(), QStringLiteral("BoardGameGeek"),
                                            QStringLiteral("Indirizzo"))
                    .value_or(QString()));
    // A blank or missing entry falls back to the default. Trailing slashes are then stripped, so
    // ".../xmlapi2/" becomes ".../xmlapi2" before paths are appended to it.
    QString base = address.isEmpty() ? QStringLiteral("https://boardgamegeek.com/xmlapi2") : address;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString tokenFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/boardgamegeek-token");
}

QString savedToken()
{
    QFile file(tokenFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable file gives an empty token. At most 4096 bytes are read, and the
    // result is trimmed.
    return trimmed(QString::fromUtf8(file.read(4096)));
}

// Writes the token to a ".nuovo" file that is limited to its owner before any byte goes in, then
// renames it over the token file. Any failure removes the temporary file, returns false and leaves
// the old token file in place.
bool saveToken(const QString& token)
{
    const QString path = tokenFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString temporary = path + QStringLiteral(".nuovo");
    QFile file(temporary);
    // Owner-only before a byte of the token is in it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.remove();
        return false;
    }
    const QByteArray bytes = trimmed(token).toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace brivanto::lookup
