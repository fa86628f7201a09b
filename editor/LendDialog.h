#pragma once

#include "editor/LoanForm.h"
#include "storage/GameExtras.h"

#include <QDate>

namespace brivanto {

// The lending of the game on the editor: to whom (required), from which day (today unless the
// user says otherwise, never in the future), due by which day (optional, not before the lending)
// and a note.
class LendDialog final : public LoanForm
{
    Q_OBJECT
public:
    LendDialog(QWidget* parent, const QString& gameName, QDate today);

    // What was typed, once accepted.
    const Loan& loan() const { return loan_; }

protected:
    void confirm() override;

private:
    QDate today_;
    QLineEdit* txtPrestatoA_;
    QLineEdit* txtPrestatoDal_;
    QLineEdit* txtRestituireEntro_;
    QLineEdit* txtNotaPrestito_;
    Loan loan_;
};

} // namespace brivanto
