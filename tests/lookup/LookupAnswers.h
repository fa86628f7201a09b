#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A recorded answer of the site, with its picture addresses pointed at the test's server.
inline QByteArray recordedAnswer(const char* name, const QString& server = QString())
{
    QFile file(QStringLiteral(LOOKUP_ANSWERS "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing recorded answer %s", name);
    QByteArray bytes = file.readAll();
    bytes.replace("{SERVER}", server.toUtf8());
    return bytes;
}
