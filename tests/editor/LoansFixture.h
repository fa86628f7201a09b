#pragma once

#include "storage/GameArchive.h"

#include "tests/editor/EditorFixture.h"
#include "tests/support/ModalWindows.h"

#include <QLineEdit>
#include <QPushButton>

// The record editor on an archive of numbered games, with the clock at a chosen moment and
// the games' loans written into the real store beside the archive, as another workstation would.
class LoansFixture : public EditorFixture
{
public:
    explicit LoansFixture(int records, QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(10, 0)))
        : EditorFixture(records)
    {
        folder.platform.clock.set(now);
        // The editor's first showing has nothing to say: let it pass before the test lends.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&editor);
    }

    QDate today() const { return folder.platform.clock.now().date(); }
    brivanto::GameArchive archive() const { return brivanto::GameArchive(archivePath()); }

    // Lends game `n` behind the editor's back, as another workstation does.
    void lend(int n, const QString& borrower, QDate lentOn, QDate dueBy = {})
    {
        brivanto::Loan loan;
        loan.borrower = borrower;
        loan.lentOn = lentOn;
        loan.dueBy = dueBy;
        archive().lend(n, numberedRecord(n), loan);
    }
    brivanto::GameExtras extrasOf(int n) const { return archive().extras(n, numberedRecord(n)); }

    // Shows record `n` as browsing does.
    void showGame(int n) { editor.showRecord(numberedRecord(n), n); }
    // Puts the panel of loans and purchase on view, as its switch does on a narrow screen.
    void showPanel()
    {
        if (!child(&editor, "panPrestitoAcquisto")->isVisible())
            press("cmdPrestitoAcquisto");
    }
    QString statement() const { return child<QLabel>(&editor, "lblPrestito")->text(); }
    QString notice() const
    {
        auto* label = child<QLabel>(&editor, "lblAvvisoPrestiti");
        return label->isVisibleTo(&editor) ? label->text() : QString();
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(&editor, name); }
};

// Fills the open form's fields (object name, text), presses its own button and reports whether
// the form was still open afterwards (a refusal keeps it open).
inline void fillForm(const QList<std::pair<const char*, QString>>& fields, const char* button, bool* stayedOpen)
{
    whenModalShown([fields, button, stayedOpen](QWidget* form) {
        for (const auto& [name, text] : fields)
            child<QLineEdit>(form, name)->setText(text);
        child<QPushButton>(form, button)->click();
        *stayedOpen = form->isVisible();
    });
}
