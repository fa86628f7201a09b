#pragma once

#include "storage/GameExtras.h"

#include <QDate>
#include <QFrame>

#include <optional>

class QLineEdit;

namespace brivanto {

// The purchase of the game on the editor: the price paid, the day it was acquired and where
// (a shop or a person). It is saved with the record, by the editor's own save: what is typed here
// counts as a change of the screen, so browsing away asks first.
class PurchasePanel final : public QFrame
{
    Q_OBJECT
public:
    explicit PurchasePanel(QWidget* parent);

    // Shows a purchase, which then counts as unchanged.
    void showPurchase(const Purchase& purchase);
    void setEditable(bool editable);
    bool changed() const;
    // Keeps what is typed as the unchanged state (after a save).
    void rememberAsUnchanged();

    // What is typed, checked; a refusal is said over `over` and its field takes the focus.
    std::optional<Purchase> typedPurchase(QWidget* over, QDate today) const;
    bool isValid(QDate today) const { return read(today).refusal.isEmpty(); }

    QLineEdit* firstField() const;
    QLineEdit* lastField() const;

private:
    struct Reading
    {
        Purchase purchase;
        QString refusal;
        QLineEdit* field = nullptr; // the field at fault
    };
    Reading read(QDate today) const;
    QStringList texts() const;

    QLineEdit* txtPrezzoPagato_;
    QLineEdit* txtDataAcquisto_;
    QLineEdit* txtAcquistatoDa_;
    QStringList unchanged_;
};

} // namespace brivanto
