#pragma once

#include "storage/GameArchive.h"
#include "storage/GameExtras.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace brivanto {

class LoanPanel;
class PurchasePanel;

// "Prestito e acquisto": what the store beside the archive holds of the game on the editor. Its
// loans change at once through their own buttons; its purchase is saved with the record. A new
// record cannot be lent until it is saved; a store written by a newer program, or damaged, is
// shown as far as it can be read and never changed; an archive without a store shows nothing.
class GameExtrasPanel final : public QFrame
{
    Q_OBJECT
public:
    explicit GameExtrasPanel(QWidget* parent);

    // The game at `position` (0: a new record, not yet saved) as the archive holds it.
    void showGame(const GameArchive& archive, int position, const GameRecord& stored);
    // No archive: nothing to show.
    void showNothing();
    // Reads the store again (after the loans screen), keeping a purchase being typed.
    void refresh();

    bool purchaseChanged() const;
    // The purchase typed, checked before the record is saved; a refusal has been said over `over`,
    // after attentionNeeded() so that the panel is on view.
    std::optional<Purchase> typedPurchase(QWidget* over);
    // After the record was saved at `position` as `saved`: the purchase typed goes into the store.
    // False when it could not (said over `over`): it stays on screen as a change not saved.
    bool savePurchase(QWidget* over, const GameArchive& archive, int position, const GameRecord& saved,
                      const Purchase& purchase);

    // The first and last controls in Tab order.
    QWidget* firstControl() const;
    QWidget* lastControl() const;

Q_SIGNALS:
    // The panel has something to show the user: where it is hidden, it should be put on view.
    void attentionNeeded();

private:
    void readStore();
    void showStore(bool purchaseToo);
    void lend();
    void takeBack();
    QString gameName() const;

    QLabel* lblAvviso_;
    LoanPanel* loans_;
    PurchasePanel* purchase_;
    std::optional<GameArchive> archive_;
    int position_ = 0;
    GameRecord stored_{};
    StoreCondition condition_ = StoreCondition::Absent;
    bool writable_ = true;
    GameExtras extras_;
};

} // namespace brivanto
