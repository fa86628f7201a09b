/*
 * Presents a list of DetachedGame values as a flat, read-only table with four columns. setGames
 * replaces the whole list inside a model reset, and data reads each cell by row, either straight
 * from the game or put into words by detachedContents. Only the display role and the horizontal
 * headers carry text here; other headers are left to the base class.
 */
#include "editor/DetachedGamesModel.h"

#include <array>

namespace brivanto {
namespace {
constexpr int ColumnCount = 4;
const std::array<const char16_t*, ColumnCount> Headers{u"Gioco", u"Codice ID", u"Era alla scheda n.",
                                                       u"Dati conservati"};

// Words a count: 1 gives "1 prestito" and 3 gives "3 prestiti". The callers in this file pass only
// positive counts.
QString counted(int count, const QString& one, const QString& many)
{
    return count == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(count) + many;
}
} // namespace

// Names only the kinds of data the row holds, in the order loans, purchase, values, joined by
// commas. A row holding none gives an empty string. For example, 2 loans, no purchase and 1 value
// give "2 prestiti, 1 valore".
QString detachedContents(const DetachedGame& game)
{
    QStringList parts;
    if (game.loans > 0)
        parts.append(counted(game.loans, QStringLiteral("prestito"), QStringLiteral("prestiti")));
    if (game.hasPurchase)
        parts.append(QStringLiteral("l'acquisto"));
    if (game.values > 0)
        parts.append(counted(game.values, QStringLiteral("valore"), QStringLiteral("valori")));
    return parts.join(QStringLiteral(", "));
}

DetachedGamesModel::DetachedGamesModel(QObject* parent) : QAbstractTableModel(parent) {}

void DetachedGamesModel::setGames(QList<DetachedGame> games)
{
    // The reset tells attached views that every row may have changed, so no signals per row are
    // needed.
    beginResetModel();
    games_ = std::move(games);
    endResetModel();
}

int DetachedGamesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(games_.size());
}

int DetachedGamesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DetachedGamesModel::data(const QModelIndex& index, int role) const
{
    // checkIndex refuses indexes that are out of range, have a parent or belong to another model,
    // so games_.at below stays within bounds.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DetachedGame& game = games_.at(index.row());
    switch (index.column()) {
    case 0:
        return game.anchor.name;
    case 1:
        return game.anchor.idCode;
    case 2:
        // A former position of 0 or less means the record's place is not known.
        return game.formerPosition > 0 ? QString::number(game.formerPosition) : QStringLiteral("non nota");
    case 3:
        return detachedContents(game);
    default:
        return {};
    }
}

QVariant DetachedGamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The section has been checked against ColumnCount above, so it indexes one of the four
    // headers.
    return QString::fromUtf16(Headers[static_cast<std::size_t>(section)]);
}

} // namespace brivanto
