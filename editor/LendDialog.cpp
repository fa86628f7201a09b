/*
 * Builds the lending form on LoanForm's fields and buttons, with the lending date filled in as
 * today. confirm checks the fields in the order they appear on screen and stops at the first one
 * refused. Only when every field passes is loan_ rebuilt and the dialog accepted, so loan() holds
 * the typed loan only after exec returns Accepted.
 */
#include "editor/LendDialog.h"

#include "collection/TypedDate.h"
#include "platform/Formats.h"
#include "storage/FieldText.h"

#include <QLineEdit>

namespace brivanto {

LendDialog::LendDialog(QWidget* parent, const QString& gameName, QDate today)
    : LoanForm(parent, QStringLiteral("TfrmPresta"), QStringLiteral(" Presta il gioco"),
               QStringLiteral("Prestito di \"%1\"").arg(gameName)),
      today_(today)
{
    txtPrestatoA_ = addField(QStringLiteral("txtPrestatoA"), QStringLiteral("Prestato a:"));
    txtPrestatoDal_ = addField(QStringLiteral("txtPrestatoDal"), QStringLiteral("Dal giorno:"),
                               platform::shortDate(today), 20);
    txtRestituireEntro_ = addField(QStringLiteral("txtRestituireEntro"),
                                   QStringLiteral("Da restituire entro il (facoltativo):"), {}, 20);
    txtNotaPrestito_ = addField(QStringLiteral("txtNotaPrestito"), QStringLiteral("Nota:"), {}, 250);
    txtRestituireEntro_->setPlaceholderText(QStringLiteral("es. 17/12 oppure domani"));
    addButtons(QStringLiteral("btnPresta"), QStringLiteral("Presta"));
    // Focus starts on the borrower, the only required field.
    txtPrestatoA_->setFocus(Qt::OtherFocusReason);
}

void LendDialog::confirm()
{
    const QString borrower = trimmed(txtPrestatoA_->text());
    if (borrower.isEmpty()) {
        refuse(txtPrestatoA_, QStringLiteral("Attenzione: indicare a chi si presta il gioco."));
        return;
    }
    // The text is read against today_, the day the form was opened with, not the clock at confirm
    // time.
    const DateReading lentOn = readDateField(txtPrestatoDal_->text(), DateField::LentOn, today_);
    if (!lentOn.accepted()) {
        refuse(txtPrestatoDal_, lentOn.refusal);
        return;
    }
    // The accepted lending date is passed as well, so the due date is judged against it.
    const DateReading dueBy = readDateField(txtRestituireEntro_->text(), DateField::DueBy, today_, lentOn.date);
    if (!dueBy.accepted()) {
        refuse(txtRestituireEntro_, dueBy.refusal);
        return;
    }
    // Cleared first, so no field of a loan from an earlier confirm, such as its id, survives.
    loan_ = {};
    loan_.borrower = borrower;
    loan_.lentOn = lentOn.date;
    loan_.dueBy = dueBy.date;
    // The note is optional and may stay empty.
    loan_.note = trimmed(txtNotaPrestito_->text());
    accept();
}

} // namespace brivanto
