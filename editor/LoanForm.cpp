/*
 * Builds the common frame of the loan forms. The constructor lays out the heading and an empty
 * column for fields. A subclass then calls addField for each field and addButtons last, and its
 * confirm either accepts or calls refuse. addField and addButtons share lastInTabOrder_, so Tab
 * runs through the fields in the order they were added, then to Annulla, then to the form's
 * button.
 */
#include "editor/LoanForm.h"

#include "help/Help.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenKeys.h"
#include "search/ListPanel.h"
#include "ui/Screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivanto {

LoanForm::LoanForm(QWidget* parent, const QString& className, const QString& caption, const QString& heading)
    : QDialog(parent)
{
    prepareScreen(this, className, caption);
    setModal(true);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFF, 0xF8, 0xEC)));
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("lblIntestazione"));
    title->setWordWrap(true);
    title->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: #1F4E8C;"));
    layout->addWidget(title);
    // Fields go into fields_, which sits above the stretch, so they stay under the heading while
    // the buttons, added after the stretch, sit at the bottom.
    fields_ = new QVBoxLayout;
    fields_->setSpacing(4);
    layout->addLayout(fields_);
    layout->addStretch();
}

QLineEdit* LoanForm::addField(const QString& objectName, const QString& label, const QString& text,
                              int maxLength)
{
    auto* caption = new QLabel(label, this);
    // The label's name replaces the first three letters of the field's name with lbl, e.g. txtNome
    // gives lblNome.
    caption->setObjectName(QStringLiteral("lbl") + objectName.mid(3));
    caption->setFont(QFont(QStringLiteral("Verdana"), 9));
    auto* field = new QLineEdit(text, this);
    field->setObjectName(objectName);
    field->setFont(QFont(QStringLiteral("Verdana"), 11));
    field->setMaxLength(maxLength);
    caption->setBuddy(field);
    fields_->addSpacing(6);
    fields_->addWidget(caption);
    fields_->addWidget(field);
    // Each new field follows the one added before it in Tab order; the first field has nothing to
    // follow.
    if (lastInTabOrder_)
        setTabOrder(lastInTabOrder_, field);
    lastInTabOrder_ = field;
    return field;
}

void LoanForm::addButtons(const QString& objectName, const QString& text)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = screenButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), this);
    auto* confirmButton = screenButton(objectName, text, this);
    row->addWidget(cancel);
    row->addWidget(confirmButton);
    // The constructor set a QVBoxLayout, so the cast holds. Call this after the last addField so
    // that Annulla follows the last field in Tab order.
    static_cast<QVBoxLayout*>(layout())->addSpacing(12);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    if (lastInTabOrder_)
        setTabOrder(lastInTabOrder_, cancel);
    setTabOrder(cancel, confirmButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    platform::applyScreenKeys(this, {.escape = [this] { reject(); },
                                     .help = [this] { help::showHelp(this, help::HelpTopic::Loans); }});
}

void LoanForm::refuse(QLineEdit* field, const QString& refusal)
{
    platform::warning(this, refusal);
    field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the user type over the refused value at once.
    field->selectAll();
}

} // namespace brivanto
