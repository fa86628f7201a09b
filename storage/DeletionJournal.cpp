/*
 * Writes and reads the deletion plan as lines of text: a header, one keyword line per field, text
 * percent-encoded and numbers in decimal, then a footer and a final newline. Parsing refuses any
 * text not bracketed that way, so a journal cut short by a crash yields no plan. Every line
 * between must be a known key with the right number of values, and the counts must describe one
 * record fewer. The path helpers derive the sibling names of the journal, the new archive and the
 * staging folder from the archive's.
 */
#include "storage/DeletionJournal.h"

#include <QByteArrayList>
#include <QUrl>

namespace brivanto {
namespace {

constexpr char Header[] = "brivanto eliminazione 1";
constexpr char Footer[] = "fine";

QByteArray encoded(const QString& text)
{
    // Spaces and newlines become %20 and %0A, so a value never splits a line or the
    // space-separated values of one.
    return QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray& bytes)
{
    return QUrl::fromPercentEncoding(bytes);
}

} // namespace

QByteArray serializeDeletionPlan(const DeletionPlan& plan)
{
    QByteArray out;
    out += Header;
    out += "\nnome " + encoded(plan.archiveName);
    out += "\nfoto " + encoded(plan.photoFolder);
    out += "\nposizione " + QByteArray::number(plan.position);
    // For example "schede 12 11": twelve records before the deletion, eleven after.
    out += "\nschede " + QByteArray::number(plan.oldCount) + ' ' + QByteArray::number(plan.newCount);
    out += "\nfile " + QByteArray::number(plan.newArchiveDevice) + ' ' +
           QByteArray::number(plan.newArchiveInode);
    for (const QString& name : plan.renames)
        out += "\nsposta " + encoded(name);
    for (const QString& name : plan.deleted)
        out += "\ncestino " + encoded(name);
    // A zero token writes no line, and parsing then leaves it zero.
    if (plan.storeToken != 0)
        out += "\nregistro " + QByteArray::number(plan.storeToken) + ' ' + encoded(plan.deletedName) + ' ' +
               encoded(plan.deletedIdCode);
    out += '\n';
    out += Footer;
    out += '\n';
    return out;
}

std::optional<DeletionPlan> parseDeletionPlan(const QByteArray& bytes)
{
    // Text ending in a newline splits into a last empty piece, which the check below demands.
    const QByteArrayList lines = bytes.split('\n');
    // A whole journal starts with the header and ends with the footer and an empty last piece.
    if (lines.size() < 3 || lines.front() != Header || lines[lines.size() - 2] != Footer ||
        !lines.back().isEmpty())
        return {};
    DeletionPlan plan;
    bool ok = true;
    for (qsizetype i = 1; ok && i < lines.size() - 2; ++i) {
        const QByteArray& line = lines[i];
        // Without a blank, left(-1) gives the whole line as key and the value is empty.
        const qsizetype blank = line.indexOf(' ');
        const QByteArray key = line.left(blank);
        const QByteArray value = blank < 0 ? QByteArray() : line.mid(blank + 1);
        const QByteArrayList numbers = value.split(' ');
        // An unknown key, or a known one with the wrong count of values, reaches the last branch
        // and rejects the whole plan; a repeated key overwrites or, for lists, appends.
        if (key == "nome")
            plan.archiveName = decoded(value);
        else if (key == "foto")
            plan.photoFolder = decoded(value);
        else if (key == "posizione")
            plan.position = value.toInt(&ok);
        else if (key == "schede" && numbers.size() == 2) {
            plan.oldCount = numbers[0].toInt(&ok);
            // The second number is read only when the first parsed, so ok records the first
            // failure.
            plan.newCount = ok ? numbers[1].toInt(&ok) : 0;
        } else if (key == "file" && numbers.size() == 2) {
            plan.newArchiveDevice = numbers[0].toULongLong(&ok);
            plan.newArchiveInode = ok ? numbers[1].toULongLong(&ok) : 0;
        } else if (key == "sposta")
            plan.renames.append(decoded(value));
        else if (key == "cestino")
            plan.deleted.append(decoded(value));
        else if (key == "registro" && numbers.size() == 3) {
            plan.storeToken = numbers[0].toULongLong(&ok);
            plan.deletedName = decoded(numbers[1]);
            plan.deletedIdCode = decoded(numbers[2]);
        }
        else
            ok = false;
    }
    // The device and inode need not be set; with old 12 and new 11 the counts pass, with 12 and 12
    // they do not.
    if (!ok || plan.archiveName.isEmpty() || plan.photoFolder.isEmpty() || plan.position < 1 ||
        plan.newCount != plan.oldCount - 1)
        return {};
    return plan;
}

QString deletionJournalPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".eliminazione");
}

QString newArchivePath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".nuovo");
}

QString stagingFolderName(const QString& archiveName)
{
    // For "giochi.gdt" this is ".giochi.gdt_eliminazione"; the leading dot hides it in listings on
    // Unix-like systems.
    return QLatin1Char('.') + archiveName + QStringLiteral("_eliminazione");
}

} // namespace brivanto
