#pragma once

#include "storage/GameExtras.h"

#include <QAbstractTableModel>
#include <QDate>

namespace brivanto {

// The games lent now as the loans screen lists them: the overdue ones first and marked (their
// delay said in words, the row in red), then by due date; sortable by any column.
class LentGamesModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Game,
        IdCode,
        Borrower,
        LentOn,
        DueBy,
        Delay,
        ColumnCount
    };

    explicit LentGamesModel(QObject* parent = nullptr);

    void setGames(QList<LentGame> games, QDate today);
    const LentGame& game(int row) const { return games_.at(row); }
    int overdueCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QString text(const LentGame& game, int column) const;

    QList<LentGame> games_;
    QDate today_;
};

} // namespace brivanto
