#pragma once

#include "storage/GameExtras.h"

#include <QDate>
#include <QFrame>

class QLabel;
class QListWidget;
class QPushButton;

namespace brivanto {

// The loans of the game on the editor: the plain statement of the loan out (overdue ones say so),
// the buttons to lend it and to register its return, and the loans before, newest first.
class LoanPanel final : public QFrame
{
    Q_OBJECT
public:
    explicit LoanPanel(QWidget* parent);

    void showLoans(const QList<Loan>& loans, QDate today);
    void allowChanges(bool lend, bool takeBack);

    QPushButton* lendButton() const { return cmdPresta_; }
    QPushButton* takeBackButton() const { return cmdRestituito_; }
    QListWidget* history() const { return lstStoricoPrestiti_; }

Q_SIGNALS:
    void lendRequested();
    void takeBackRequested();

private:
    QLabel* lblPrestito_;
    QPushButton* cmdPresta_;
    QPushButton* cmdRestituito_;
    QLabel* lblStorico_;
    QListWidget* lstStoricoPrestiti_;
};

} // namespace brivanto
