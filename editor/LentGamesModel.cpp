/*
 * Shows the games on loan as a table of six columns, drawing overdue loans in bold dark red and
 * giving the loan's note as a tooltip. setGames stores the list together with the day it is judged
 * against, then puts it in overdue-first order. sort rebuilds from that same base so that ties
 * keep that order, and it moves the views' persistent indexes to match. overdueCount, the colours
 * and the Ritardo column all read today_, so they follow the date given at the last setGames.
 */
#include "editor/LentGamesModel.h"

#include "collection/LoanWords.h"
#include "platform/Formats.h"

#include <QBrush>
#include <QCollator>
#include <QFont>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace brivanto {
namespace {

const std::array<const char16_t*, LentGamesModel::ColumnCount> Headers{
    u"Gioco", u"Codice ID", u"Prestato a", u"Dal", u"Da restituire entro", u"Ritardo"};

QString dateText(QDate date)
{
    // An invalid date, such as a loan with no due day, shows as an empty cell.
    return date.isValid() ? platform::shortDate(date) : QString();
}

} // namespace

LentGamesModel::LentGamesModel(QObject* parent) : QAbstractTableModel(parent) {}

void LentGamesModel::setGames(QList<LentGame> games, QDate today)
{
    beginResetModel();
    today_ = today;
    games_ = std::move(games);
    // Every new list starts overdue-first, before any column sort is chosen.
    sortOverdueFirst(games_, today_);
    endResetModel();
}

int LentGamesModel::overdueCount() const
{
    // Counted against today_, not against the clock when called.
    return static_cast<int>(std::count_if(games_.cbegin(), games_.cend(),
                                          [this](const LentGame& game) { return game.loan.overdueOn(today_); }));
}

int LentGamesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(games_.size());
}

int LentGamesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString LentGamesModel::text(const LentGame& game, int column) const
{
    switch (column) {
    case Game:
        return game.anchor.name;
    case IdCode:
        return game.anchor.idCode;
    case Borrower:
        return game.loan.borrower;
    case LentOn:
        return dateText(game.loan.lentOn);
    case DueBy:
        return dateText(game.loan.dueBy);
    case Delay:
        return overdueWords(game.loan, today_);
    default:
        return {};
    }
}

QVariant LentGamesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LentGame& game = games_.at(index.row());
    // Worked out once, for both the colour role and the font role.
    const bool overdue = game.loan.overdueOn(today_);
    switch (role) {
    case Qt::DisplayRole:
        return text(game, index.column());
    case Qt::ToolTipRole:
        return game.loan.note.isEmpty() ? QVariant() : QVariant(game.loan.note);
    case Qt::ForegroundRole:
        return overdue ? QVariant(QBrush(QColor(0xB0, 0x00, 0x20))) : QVariant();
    case Qt::FontRole:
        if (overdue) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant LentGamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf16(Headers[static_cast<std::size_t>(section)]);
}

// Dates sort as dates (no date last), the delay by days, words as a person would; equal rows keep
// the overdue-first order.
void LentGamesModel::sort(int column, Qt::SortOrder order)
{
    // An unknown column leaves the order as it is and sends no layout signals.
    if (column < 0 || column >= ColumnCount)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<LentGame> base = games_;
    // Sorting starts from a fresh overdue-first copy rather than the current order, so a column
    // sort does not depend on earlier sorts.
    sortOverdueFirst(base, today_);
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const auto dateKey = [](QDate date) {
        // A missing date takes the largest key, so it sorts after every real date in ascending
        // order and before them in descending order.
        return date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::max();
    };
    const auto compare = [&](const LentGame& a, const LentGame& b) -> int {
        switch (column) {
        case LentOn:
            return a.loan.lentOn == b.loan.lentOn ? 0 : (dateKey(a.loan.lentOn) < dateKey(b.loan.lentOn) ? -1 : 1);
        case DueBy:
            return a.loan.dueBy == b.loan.dueBy ? 0 : (dateKey(a.loan.dueBy) < dateKey(b.loan.dueBy) ? -1 : 1);
        case Delay: {
            const qint64 da = daysOverdue(a.loan, today_);
            const qint64 db = daysOverdue(b.loan, today_);
            // Larger delays compare as smaller, so ascending order lists the longest delay first:
            // 10 days comes before 3.
            return da == db ? 0 : (da > db ? -1 : 1);
        }
        default:
            // Numeric mode puts "Gioco 2" before "Gioco 10", and case is ignored.
            return collator.compare(text(a, column), text(b, column));
        }
    };
    QList<int> ranks(base.size());
    std::iota(ranks.begin(), ranks.end(), 0);
    // stable_sort over indexes keeps equal rows in base order. Descending order flips the test
    // instead of reversing the result, so ties keep that order too.
    std::stable_sort(ranks.begin(), ranks.end(), [&](int a, int b) {
        const int c = compare(base[a], base[b]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<LentGame> sorted;
    for (int i : std::as_const(ranks))
        sorted.append(base[i]);
    const QModelIndexList before = persistentIndexList();
    // The views' persistent indexes follow their rows.
    QModelIndexList after;
    for (const QModelIndex& index : before) {
        const LentGame& was = games_.at(index.row());
        const auto found = std::find_if(sorted.cbegin(), sorted.cend(), [&was](const LentGame& game) {
            // Rows are matched by record position and loan id; sorted holds the same rows as
            // games_, only reordered.
            return game.position == was.position && game.loan.id == was.loan.id;
        });
        after.append(this->index(static_cast<int>(found - sorted.cbegin()), index.column()));
    }
    games_ = std::move(sorted);
    // The indexes are moved before layoutChanged, so views find them already at their new rows.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace brivanto
