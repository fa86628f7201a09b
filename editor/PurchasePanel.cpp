/*
 * Builds a three-row form of caption and line edit for a game's purchase (price paid, acquisition
 * date, seller) and moves a Purchase between those fields and the data. showPurchase fills the
 * fields and then snapshots their trimmed texts; changed compares the current trimmed texts with
 * that snapshot, and rememberAsUnchanged retakes it after a save. read checks the price, then the
 * date, then the seller, and stops at the first refusal, noting the field at fault. typedPurchase
 * says that refusal and puts the focus on the field, while isValid only tests whether there is
 * one.
 */
#include "editor/PurchasePanel.h"

#include "collection/TypedDate.h"
#include "platform/Formats.h"
#include "platform/MessageBoxes.h"
#include "storage/FieldText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace brivanto {
namespace {

QLineEdit* addRow(QGridLayout* grid, int row, const QString& objectName, const QString& label, int maxLength,
                  QWidget* parent)
{
    auto* caption = new QLabel(label, parent);
    // The caption's name is the field's name with its first three characters replaced by "lbl":
    // "txtPrezzoPagato" gives "lblPrezzoPagato". The buddy lets the caption's mnemonic move the
    // focus to the field.
    caption->setObjectName(QStringLiteral("lbl") + objectName.mid(3));
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(maxLength);
    caption->setBuddy(field);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

} // namespace

PurchasePanel::PurchasePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panAcquisto"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    txtPrezzoPagato_ = addRow(grid, 0, QStringLiteral("txtPrezzoPagato"), QStringLiteral("Prezzo pagato: \u20AC"),
                              16, this);
    txtPrezzoPagato_->setAlignment(Qt::AlignRight);
    txtDataAcquisto_ = addRow(grid, 1, QStringLiteral("txtDataAcquisto"), QStringLiteral("Acquistato il:"), 20,
                              this);
    txtDataAcquisto_->setPlaceholderText(QStringLiteral("es. 03/12/2026"));
    txtAcquistatoDa_ = addRow(grid, 2, QStringLiteral("txtAcquistatoDa"), QStringLiteral("Acquistato da:"), 120,
                              this);
    txtAcquistatoDa_->setPlaceholderText(QStringLiteral("negozio o persona"));
    // Tab runs price, date, seller, which are the same fields firstField and lastField return as
    // the two ends.
    setTabOrder(txtPrezzoPagato_, txtDataAcquisto_);
    setTabOrder(txtDataAcquisto_, txtAcquistatoDa_);
}

void PurchasePanel::showPurchase(const Purchase& purchase)
{
    // An absent price or an invalid date shows an empty field rather than a formatted value.
    txtPrezzoPagato_->setText(purchase.pricePaidCents ? centsText(*purchase.pricePaidCents) : QString());
    txtDataAcquisto_->setText(purchase.acquiredOn.isValid() ? platform::shortDate(purchase.acquiredOn)
                                                            : QString());
    txtAcquistatoDa_->setText(purchase.acquiredFrom);
    // Taken after the fields are filled, so showing a purchase never counts as a change.
    rememberAsUnchanged();
}

void PurchasePanel::setEditable(bool editable)
{
    for (QLineEdit* field : {txtPrezzoPagato_, txtDataAcquisto_, txtAcquistatoDa_}) {
        field->setReadOnly(!editable);
        // The style sheet greys a read-only field by its property: it must be read again.
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
}

QStringList PurchasePanel::texts() const
{
    // Because the texts are trimmed, spaces added around a value do not count as a change.
    return {trimmed(txtPrezzoPagato_->text()), trimmed(txtDataAcquisto_->text()),
            trimmed(txtAcquistatoDa_->text())};
}

bool PurchasePanel::changed() const
{
    return texts() != unchanged_;
}

void PurchasePanel::rememberAsUnchanged()
{
    unchanged_ = texts();
}

PurchasePanel::Reading PurchasePanel::read(QDate today) const
{
    Reading reading;
    const QString price = trimmed(txtPrezzoPagato_->text());
    // An empty price is allowed and leaves the price unset. A non-empty text that centsFromText
    // cannot read is refused, and the early return leaves the date unchecked.
    if (!price.isEmpty()) {
        reading.purchase.pricePaidCents = centsFromText(price);
        if (!reading.purchase.pricePaidCents) {
            reading.refusal = QStringLiteral("Attenzione: \"%1\" non \u00E8 un prezzo. Scrivere il prezzo pagato "
                                             "in euro, per esempio 34,90, oppure lasciare il campo vuoto.")
                                  .arg(price);
            reading.field = txtPrezzoPagato_;
            return reading;
        }
    }
    // The raw date text goes to readDateField, which judges it against `today` and supplies its
    // own refusal text.
    const DateReading acquiredOn = readDateField(txtDataAcquisto_->text(), DateField::AcquiredOn, today);
    if (!acquiredOn.accepted()) {
        reading.refusal = acquiredOn.refusal;
        reading.field = txtDataAcquisto_;
        return reading;
    }
    reading.purchase.acquiredOn = acquiredOn.date;
    reading.purchase.acquiredFrom = trimmed(txtAcquistatoDa_->text());
    return reading;
}

std::optional<Purchase> PurchasePanel::typedPurchase(QWidget* over, QDate today) const
{
    const Reading reading = read(today);
    if (reading.refusal.isEmpty())
        return reading.purchase;
    // read always sets a refusal together with its field, so `field` is non-null here. Selecting
    // the field's text lets the user type over the refused value.
    platform::warning(over, reading.refusal);
    reading.field->setFocus(Qt::OtherFocusReason);
    reading.field->selectAll();
    return std::nullopt;
}

QLineEdit* PurchasePanel::firstField() const
{
    return txtPrezzoPagato_;
}

QLineEdit* PurchasePanel::lastField() const
{
    return txtAcquistatoDa_;
}

} // namespace brivanto
