/*
 * Reads the games of a statistics selection back from the archive and turns them into list lines.
 * The listing is refused when the archive no longer matches the one the statistics were built
 * from. The status tells the caller which refusal happened, and any refusal leaves the lines
 * empty.
 */
#include "statistics/GroupListing.h"

#include "storage/ArchiveFile.h"
#include "storage/GameArchive.h"

namespace brivanto::statistics {

GroupListing listSelection(const QString& archivePath, const CollectionStatistics& statistics,
                           const Selection& selection, const RecordTest& covered)
{
    GroupListing listing;
    const std::vector<int> positions = statistics.positions(selection);
    try {
        ArchiveFile archive;
        GameArchive::openForReading(archive, archivePath);
        // If the record count differs, the stored positions may no longer point at the same games,
        // so nothing is read.
        if (archive.recordCount() != statistics.archiveRecords()) {
            listing.status = ListingStatus::ArchiveChanged;
            return listing;
        }
        listing.lines.reserve(qsizetype(positions.size()));
        for (const int position : positions) {
            // Positions count from 1, but seek counts from 0.
            archive.seek(position - 1);
            const GameRecord& record = archive.readInPlace();
            // A single record that no longer belongs, or that fails the caller's test, voids the
            // whole listing. An empty `covered` skips that test.
            if (!statistics.belongs(record, selection) || (covered && !covered(record))) {
                listing.status = ListingStatus::ArchiveChanged;
                listing.lines.clear();
                return listing;
            }
            listing.lines.append(record);
        }
        archive.close();
    } catch (const ArchiveError&) {
        listing.status = ListingStatus::ArchiveUnreadable;
        listing.lines.clear();
        return listing;
    }
    // The records are read in file order, then sorted here into list order.
    listing.lines.sort();
    return listing;
}

QString archiveChangedText()
{
    return QStringLiteral(
        "L'archivio \u00E8 cambiato dopo la lettura delle statistiche, forse da un'altra "
        "postazione: i giochi del gruppo non si possono elencare.\r\n\r\nPremere \"Aggiorna\" "
        "per leggere di nuovo l'archivio.");
}

} // namespace brivanto::statistics
