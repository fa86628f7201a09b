/*
 * Turns failures of a change to the store beside the archive into a message box over the given
 * widget. runOnStore runs the call and catches the store's refusals and the archive's errors.
 * refusalText picks the text for each StoreError reason. newerStoreText and unreadableStoreText
 * are public so that other screens can show the same words.
 */
#include "editor/StoreMessages.h"

#include "platform/MessageBoxes.h"
#include "storage/ArchiveLockFile.h"
#include "storage/GameExtras.h"

namespace brivanto {
namespace {

// Only the reasons listed in the switch get a text of their own. Failed, and any value the switch
// does not match, falls to the general disk-failure text after it.
QString refusalText(StoreError::Reason reason)
{
    switch (reason) {
    case StoreError::Reason::AlreadyLent:
        return QStringLiteral("Attenzione: il gioco \u00E8 gi\u00E0 in prestito. Per prestarlo a "
                              "qualcun altro bisogna prima registrarne la restituzione.");
    case StoreError::Reason::NotLent:
        return QStringLiteral("Attenzione: il gioco non risulta in prestito, forse perch\u00E9 la "
                              "restituzione \u00E8 stata registrata da un'altra postazione.");
    case StoreError::Reason::RecordChanged:
        return QStringLiteral("Attenzione: la scheda \u00E8 stata modificata o spostata da un'altra "
                              "postazione dopo che \u00E8 stata visualizzata. Nessun dato \u00E8 stato "
                              "registrato.\r\n\r\nVisualizzare di nuovo la scheda e ripetere l'operazione.");
    case StoreError::Reason::NewerVersion:
        return newerStoreText();
    case StoreError::Reason::Unreadable:
        return unreadableStoreText();
    case StoreError::Reason::ReadOnly:
        return archiveReadOnlyText();
    case StoreError::Reason::Failed:
        break;
    }
    return QStringLiteral("Attenzione: non \u00E8 stato possibile registrare i dati dei prestiti e degli "
                          "acquisti. Il disco potrebbe essere pieno.\r\n\r\nAccertarsi di possedere i "
                          "privilegi di scrittura nella cartella di installazione del programma.");
}

} // namespace

bool runOnStore(QWidget* over, const std::function<void()>& call)
{
    // Refusals, a read-only archive and a held lock are shown as warnings. Any other ArchiveError
    // is shown as an error. If the read-only and lock errors derive from ArchiveError, their
    // handlers must stay before it.
    try {
        call();
        return true;
    } catch (const StoreError& refused) {
        platform::warning(over, refusalText(refused.reason()));
    } catch (const ArchiveReadOnlyError&) {
        platform::warning(over, archiveReadOnlyText());
    } catch (const ArchiveLockError& held) {
        // The lock error carries its own text for the user, which is shown as it is.
        platform::warning(over, held.userText());
    } catch (const ArchiveError&) {
        platform::error(over, archiveAccessErrorText());
    }
    // Reached only after one of the handlers has shown its message.
    return false;
}

QString newerStoreText()
{
    return QStringLiteral("I prestiti e gli acquisti di questo archivio sono stati registrati da una "
                          "versione pi\u00F9 recente di Brivanto: si possono consultare, ma non modificare. "
                          "Per modificarli aggiornare il programma.");
}

QString unreadableStoreText()
{
    return QStringLiteral("Il file dei prestiti e degli acquisti di questo archivio \u00E8 danneggiato e non "
                          "si pu\u00F2 leggere. Le schede restano intatte; per non perdere altri dati, "
                          "Brivanto non lo modifica.");
}

} // namespace brivanto
