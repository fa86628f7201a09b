/*
 * Loads every record of an archive into a grid model whose texts sit in two contiguous byte
 * buffers, one for each part that ArchiveHalves reads, while each row keeps only an offset into
 * its buffer and the 22 byte lengths of its fields. fillFromArchive resets the model, fills both
 * parts through fillPart and addRow, keeps the rows up to the first gap and trims the buffers. The
 * readers exportCell, exportRow and data find a row's text with textOf and walk the lengths from
 * the row's start. Cells typed through setData go into changed_, keyed by cellKey, and take the
 * place of the stored bytes for both display and export.
 */
#include "output/ExportGrid.h"

#include "platform/LargePages.h"
#include "platform/Windows1252.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchiveHalves.h"
#include "storage/FieldText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace brivanto {

void ExportGridModel::fillFromArchive(const QString& path)
{
    // The reset is begun before anything is cleared, so the view never asks for rows that are
    // gone.
    beginResetModel();
    texts_ = {};
    rows_.clear();
    changed_.clear();
    int filled = 0;
    int middle = 0;
    try {
        ArchiveHalves halves(path);
        middle = halves.middle();
        // The full count is made up front so that each part writes into its own slice, starting at
        // its first row, without the vector growing under it.
        rows_.resize(static_cast<std::size_t>(halves.count()));
        const auto parts = halves.readBoth([this](ArchiveFile& archive, int from, int to) {
            return fillPart(archive, from, to, texts_[from == 0 ? 0 : 1], rows_.data() + from);
        });
        // The rows read so far stay, without a gap.
        filled = parts[0] == middle ? parts[0] + parts[1] : parts[0];
    } catch (const ArchiveError&) {
        // Not even opened: no rows, and the screen says nothing.
    }
    // With count 1000 and middle 500, parts {500, 480} keep 980 rows, but parts {300, 500} keep
    // only 300: the second part is dropped, because rows 300 to 499 would be a gap. An archive
    // that could not be opened leaves filled at 0 and an empty grid.
    rows_.resize(static_cast<std::size_t>(filled));
    rows_.shrink_to_fit();
    // textOf compares row numbers with this to choose a buffer; when fewer rows than middle are
    // kept, every kept row uses the first buffer.
    secondPart_ = middle;
    // Each buffer is cut down to the bytes in use, and a buffer with none in use is freed, because
    // reallocate(0) releases it.
    for (Texts& texts : texts_)
        texts.reallocate(texts.used);
    endResetModel();
}

// Returns how many records of [from, to) became rows, counting from from; on a read error that
// count is the rows read before the error.
int ExportGridModel::fillPart(ArchiveFile& archive, int from, int to, Texts& texts, Row* rows)
{
    // Room for short texts in every record; pages never written to cost nothing.
    texts.reallocate(std::max<std::size_t>(std::size_t(to - from) * 512, RecordSize));
    int filled = 0;
    try {
        // Positions the archive at the first record of the part, so readInPlace yields records in
        // order from there.
        archive.seek(from);
        for (; filled < to - from; ++filled)
            addRow(archive.readInPlace(), texts, rows[filled]);
        archive.close();
    } catch (const ArchiveError&) {
        // The rows read so far stay; the screen says nothing.
    }
    return filled;
}

// Appends one record's exported fields, one after another with no separators, to texts, and
// records where they start and how long each is.
void ExportGridModel::addRow(const GameRecord& record, Texts& texts, Row& row)
{
    // The 22 texts take at most their capacities together, well under a record.
    if (texts.capacity - texts.used < RecordSize)
        texts.reallocate(texts.capacity * 2 + RecordSize);
    // An offset rather than a pointer, so the row stays valid when a later reallocate moves the
    // buffer.
    row.start = texts.used;
    char* out = texts.text.get() + texts.used;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    const char* recordEnd = reinterpret_cast<const char*>(&record) + RecordSize;
    for (int f = 0; f < ExportedFieldCount; ++f) {
        const QByteArrayView value = storedValue(bytes + ExportedFields[f].offset, ExportedFields[f].capacity);
        const auto length = static_cast<std::size_t>(value.size());
        row.lengths[f] = static_cast<std::uint8_t>(length);
        // Values are short: they are copied in pieces of a size known here, which the compiler
        // turns into a move or two, past their end where the record goes on; the next value is
        // written over what went too far, within the room of a record kept free above.
        constexpr std::size_t Piece = 32;
        // The length is rounded up to whole pieces: a 40-byte value is copied as two 32-byte
        // pieces, or 64 bytes, when those 64 bytes still lie inside the record, and byte by byte
        // otherwise. A value of length 0 copies nothing on either path.
        if (value.data() + (length + Piece - 1) / Piece * Piece <= recordEnd) {
            for (std::size_t at = 0; at < length; at += Piece)
                std::memcpy(out + at, value.data() + at, Piece);
        } else {
            std::memcpy(out, value.data(), length);
        }
        out += length;
    }
    // Only the real lengths are counted, so the bytes copied too far lie beyond used and are
    // overwritten by the next row.
    texts.used = static_cast<std::size_t>(out - texts.text.get());
}

// realloc moves large blocks by remapping their pages, so neither growing nor the final trim
// copies the texts.
void ExportGridModel::Texts::reallocate(std::size_t wanted)
{
    // Zero is handled apart, which keeps realloc from being called with a size of 0.
    if (wanted == 0) {
        text.reset();
        capacity = 0;
        return;
    }
    // If realloc fails, the old block is untouched and text still owns it when bad_alloc is
    // thrown.
    char* moved = static_cast<char*>(std::realloc(text.get(), wanted));
    if (!moved)
        throw std::bad_alloc();
    // The old pointer is let go rather than freed, because realloc has either reused that block or
    // freed it already.
    static_cast<void>(text.release());
    text.reset(moved);
    capacity = wanted;
    platform::preferLargePages(moved, wanted);
}

int ExportGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ExportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ExportColumnCount;
}

// Columns are numbered from 1 here, because column 0 is the position. Column 3 skips lengths[0]
// and lengths[1] and then spans lengths[2] bytes.
QByteArrayView ExportGridModel::exportCell(int row, int column) const
{
    // The check skips hashing the key on every cell while nothing has been typed.
    if (!changed_.isEmpty()) {
        if (const auto changed = changed_.constFind(cellKey(row, column)); changed != changed_.constEnd())
            return changed->exported;
    }
    const Row& stored = rows_[static_cast<std::size_t>(row)];
    const char* text = textOf(row);
    for (int f = 0; f < column - 1; ++f)
        text += stored.lengths[f];
    return {text, stored.lengths[column - 1]};
}

// cells[f] receives column f + 1, so the position column never appears in an export row.
void ExportGridModel::exportRow(int row, ExportRow& cells) const
{
    const Row& stored = rows_[static_cast<std::size_t>(row)];
    const char* text = textOf(row);
    for (int f = 0; f < ExportedFieldCount; ++f) {
        cells[f] = QByteArrayView(text, stored.lengths[f]);
        text += stored.lengths[f];
    }
    if (changed_.isEmpty())
        return;
    for (int f = 0; f < ExportedFieldCount; ++f) {
        if (const auto changed = changed_.constFind(cellKey(row, f + 1)); changed != changed_.constEnd())
            cells[f] = changed->exported;
    }
}

const char* ExportGridModel::textOf(int row) const
{
    // Rows before secondPart_ live in the first buffer and the rest in the second; start is
    // relative to that buffer.
    return texts_[row < secondPart_ ? 0 : 1].text.get() + rows_[static_cast<std::size_t>(row)].start;
}

QString ExportGridModel::storedText(int row, int column) const
{
    // The bytes, stored or typed, are Windows-1252 and are turned into a QString only for display.
    const QByteArrayView bytes = exportCell(row, column);
    return platform::fromWindows1252(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     static_cast<std::size_t>(bytes.size()));
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The position is shown counting from 1, so row 0 reads "1".
    if (index.column() == 0)
        return QString::number(index.row() + 1);
    // A changed cell shows the text exactly as it was typed, not its trimmed export bytes.
    if (const auto changed = changed_.constFind(cellKey(index.row(), index.column()));
        changed != changed_.constEnd())
        return changed->typed;
    return storedText(index.row(), index.column());
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ExportColumnCount)
        return {};
    return QString::fromUtf16(ExportColumns[section].header);
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Whether a column may be edited comes only from the ExportColumns table.
    return ExportColumns[index.column()].editable ? flags | Qt::ItemIsEditable : flags;
}

bool ExportGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !ExportColumns[index.column()].editable)
        return false;
    const QString typed = value.toString();
    // The typed text is kept for display and its trimmed Windows-1252 bytes for export; typing
    // into the same cell again replaces the earlier entry.
    changed_.insert(cellKey(index.row(), index.column()), {typed, platform::toWindows1252(trimmed(typed))});
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

std::size_t ExportGridModel::heldBytes() const
{
    // The capacities of both buffers and the row vector, plus, for every changed cell, its entry,
    // its key, its UTF-16 text at two bytes per unit and its export bytes.
    std::size_t bytes = texts_[0].capacity + texts_[1].capacity + rows_.capacity() * sizeof(Row);
    for (const ChangedCell& cell : changed_)
        bytes += sizeof(ChangedCell) + sizeof(qint64) + std::size_t(cell.typed.capacity()) * 2 +
                 std::size_t(cell.exported.capacity());
    return bytes;
}

} // namespace brivanto
