#pragma once

#include "storage/GameExtras.h"

#include <QAbstractTableModel>

namespace brivanto {

// The rows of the store whose record is no longer where they were, as the loans screen lists them:
// the game they belonged to, the record they were on, and what they hold.
class DetachedGamesModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DetachedGamesModel(QObject* parent = nullptr);

    void setGames(QList<DetachedGame> games);
    const DetachedGame& game(int row) const { return games_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DetachedGame> games_;
};

// What detached rows hold, in words: "2 prestiti, l'acquisto, 5 valori".
QString detachedContents(const DetachedGame& game);

} // namespace brivanto
