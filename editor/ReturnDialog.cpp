/*
 * Builds the return form on LoanForm with one date field prefilled with today's short date. On
 * confirm, the field is read against today and the lending day: a refused reading is reported on
 * that field, and an accepted one is kept for returnedOn() before accepting.
 */
#include "editor/ReturnDialog.h"

#include "collection/TypedDate.h"
#include "platform/Formats.h"

#include <QLineEdit>

namespace brivanto {

ReturnDialog::ReturnDialog(QWidget* parent, const QString& gameName, const Loan& out, QDate today)
    : LoanForm(parent, QStringLiteral("TfrmRestituito"), QStringLiteral(" Restituzione del gioco"),
               QStringLiteral("Restituzione di \"%1\", prestato a %2 dal %3")
                   .arg(gameName, out.borrower, platform::shortDate(out.lentOn))),
      today_(today), lentOn_(out.lentOn)
{
    txtRestituitoIl_ = addField(QStringLiteral("txtRestituitoIl"), QStringLiteral("Restituito il giorno:"),
                                platform::shortDate(today), 20);
    addButtons(QStringLiteral("btnRestituito"), QStringLiteral("Registra la restituzione"));
    txtRestituitoIl_->setFocus(Qt::OtherFocusReason);
}

void ReturnDialog::confirm()
{
    // today_ and lentOn_ are the bounds the reading is checked against. Until an accepted confirm,
    // returnedOn_ stays a default, null QDate.
    const DateReading reading = readDateField(txtRestituitoIl_->text(), DateField::ReturnedOn, today_, lentOn_);
    if (!reading.accepted()) {
        refuse(txtRestituitoIl_, reading.refusal);
        return;
    }
    returnedOn_ = reading.date;
    accept();
}

} // namespace brivanto
