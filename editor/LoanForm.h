#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brivanto {

// What the lending and return forms share: a heading, labelled fields one under another, then
// "Annulla" and the form's own button. The form's button checks what was typed; a refusal is said
// over the form and the field at fault takes the focus, so nothing typed is lost. Escape cancels,
// F1 opens the help of the loans.
class LoanForm : public QDialog
{
    Q_OBJECT
public:
    LoanForm(QWidget* parent, const QString& className, const QString& caption, const QString& heading);

protected:
    // A field with its label (which names it for a screen reader), in Tab order.
    QLineEdit* addField(const QString& objectName, const QString& label, const QString& text = {},
                        int maxLength = 120);
    // The buttons under the fields: "Annulla", then the form's own, which runs confirm().
    void addButtons(const QString& objectName, const QString& text);
    // Checks the fields; calls accept() when they may be taken.
    virtual void confirm() = 0;
    // Says why a field cannot be taken, then puts the focus on it.
    void refuse(QLineEdit* field, const QString& refusal);

private:
    QVBoxLayout* fields_;
    QWidget* lastInTabOrder_ = nullptr;
};

} // namespace brivanto
