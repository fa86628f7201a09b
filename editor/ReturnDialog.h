#pragma once

#include "editor/LoanForm.h"
#include "storage/GameExtras.h"

#include <QDate>

namespace brivanto {

// The return of the game on the editor: the day it came back, today unless the user says
// otherwise, never in the future nor before the lending.
class ReturnDialog final : public LoanForm
{
    Q_OBJECT
public:
    ReturnDialog(QWidget* parent, const QString& gameName, const Loan& out, QDate today);

    QDate returnedOn() const { return returnedOn_; }

protected:
    void confirm() override;

private:
    QDate today_;
    QDate lentOn_;
    QLineEdit* txtRestituitoIl_;
    QDate returnedOn_;
};

} // namespace brivanto
