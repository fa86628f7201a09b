/*
 * Supplies the Italian help texts: one title and run of paragraphs per HelpTopic, plus the
 * keyboard chapter of the guide. Each topic's paragraphs sit in a function-local static list that
 * is built on the first call and handed out by reference. helpParagraphs picks the list for a
 * topic and returns a copy. Archives and Editor have no text of their own: they are runs cut by
 * number from the overview, so those screens repeat its paragraphs word for word. The keyboard
 * chapter is assembled on each call and ends with the editor's key table.
 */
#include "help/Help.h"

#include "collection/EditorKeys.h"

namespace brivanto::help {
namespace {

// The launcher's overview of the whole program. The archive screens and the record editor show
// runs of it word for word, so a paragraph is changed here once for every screen.
const QStringList& overviewParagraphs()
{
    // Built once, on the first call, through the language's thread-safe initialisation of
    // function-local statics, and kept until the program ends. The number comment above each of
    // the 26 paragraphs is the number overviewRun takes. Adding, removing or reordering a
    // paragraph therefore shifts the Archives run (3 to 8) and the Editor run (9 to 22) in
    // helpParagraphs, and those bounds must be kept in step with these numbers.
    static const QStringList paragraphs = {
        // 1
        QStringLiteral(
            "Brivanto è il programma pensato per i collezionisti di giochi da tavolo di ogni genere: giochi "
            "di strategia, party game, giochi cooperativi e giochi di carte. Con Brivanto si tengono "
            "cataloghi "
            "personali della propria collezione, anche su una chiavetta USB, nei quali ogni gioco è "
            "descritto "
            "nei minimi dettagli; qualsiasi gioco si ritrova con pochi clic e la sua scheda, fotografie "
            "comprese, si aggiorna o si stampa in un attimo."),
        // 2
        QStringLiteral(
            "I giochi possono essere catalogati secondo qualunque criterio, per esempio per valore di "
            "mercato, per genere, per anno di uscita o per paese di origine, e le banche dati che si possono "
            "tenere sono illimitate. I dati inseriti si ritrovano nella schermata di ricerca, che interroga "
            "l'archivio secondo più criteri insieme e permette di stampare i riepiloghi."),
        // 3
        QStringLiteral(
            "La schermata iniziale dà accesso a due aree di lavoro: la prima serve a creare una nuova "
            "collezione, la seconda ad aprire e compilare una collezione già esistente. Il primo passo è "
            "quindi premere il pulsante dell'area in cui si vuole lavorare."),
        // 4
        QStringLiteral(
            "Tutti i file degli archivi si trovano nella cartella di installazione del programma. Per fare "
            "una copia di sicurezza basta copiare l'intera cartella su un altro supporto, come un disco "
            "esterno o una chiavetta USB; per ripristinare i dati basta sovrascrivere la cartella di "
            "installazione con la copia."),
        // 5
        QStringLiteral(
            "Per creare un archivio premere \"Crea nuovo archivio\", scrivere il nome completo dell'archivio "
            "nel campo di testo della schermata che si apre e confermare con il pulsante in basso."),
        // 6
        QStringLiteral(
            "Ogni nuova collezione è un file di archivio con estensione GDT, creato nella cartella del "
            "programma. Un archivio contiene un numero illimitato di schede, ognuna con due fotografie del "
            "gioco e i relativi commenti. Si consiglia di scegliere un nome completo, con parole chiave come "
            "il paese di origine o la rarità dei giochi raccolti."),
        // 7
        QStringLiteral(
            "Dopo aver scritto il nome, il pulsante \"Applica e chiudi\" conferma la creazione. Tornati alla "
            "schermata iniziale, il pulsante \"Apri archivio esistente\" mostra l'elenco di tutte le "
            "collezioni: basta fare clic su un nome e premere \"Apri archivio\"."),
        // 8
        QStringLiteral(
            "L'icona del cestino elimina la collezione selezionata. Va usata con cautela, perché un archivio "
            "eliminato non si può più recuperare."),
        // 9
        QStringLiteral(
            "L'app Zendaro gestisce un numero illimitato di schede per ogni catalogo, i file allegati a "
            "ciascuna scheda e i giochi messi in vendita. Permette ricerche con una o più chiavi, "
            "l'anteprima "
            "e la stampa delle schede, la visione in sequenza di tutte le fotografie e l'esportazione "
            "dell'archivio in un file di Excel."),
        // 10
        QStringLiteral(
            "Ogni scheda contiene due fotografie, per esempio la scatola e il suo contenuto, e i campi "
            "informativi: nome, codice ID, genere, editore, descrizione generale, anno di uscita, valore di "
            "mercato, lingua, autore o designer, rarità, paese di origine, complessità, dimensioni della "
            "scatola, difetti, contenuto della scatola, numero di giocatori, stato e luogo di "
            "conservazione."),
        // 11
        QStringLiteral("Il campo \"Note\" accoglie ogni altra informazione utile a ritrovare il gioco con la "
                       "funzione di "
                       "ricerca, come un aneddoto sulla sua uscita, un autografo o una scritta sulla "
                       "scatola. Una ricerca "
                       "sul campo \"Note\" elenca tutti i giochi che contengono la chiave cercata."),
        // 12
        QStringLiteral(
            "Spuntando la casella \"In vendita\" il gioco entra nell'elenco dei pezzi in vendita; il "
            "pulsante "
            "con l'icona della mano che regge una moneta mostra tutti i giochi attualmente in vendita."),
        // 13
        QStringLiteral(
            "Le fotografie sono salvate in formato JPEG. Si importano una alla volta con \"Sfoglia\", oppure "
            "si "
            "scattano con la webcam: premere \"Accendi webcam\", mettere davanti all'obiettivo prima la "
            "scatola e poi il suo contenuto, premere \"Cattura foto\" e quindi \"Importa foto in scheda\". "
            "Alla fine la scheda si memorizza con \"Salva\"."),
        // 14
        QStringLiteral(
            "Le due fotografie vengono adattate ai riquadri di anteprima, e l'icona della lente mostra "
            "ciascuna a tutto schermo. Per ritoccare una fotografia conviene salvarla su disco, modificarla "
            "con "
            "un programma di grafica e caricarla di nuovo con \"Sfoglia\"."),
        // 15
        QStringLiteral(
            "Il pulsante \"Slide Show\" mostra a tutto schermo, per qualche secondo ciascuna, la prima "
            "fotografia di ogni scheda dell'archivio aperto e, dopo l'ultima, ricomincia dall'inizio; un "
            "clic "
            "in un punto qualsiasi dello schermo la interrompe."),
        // 16
        QStringLiteral(
            "Il pulsante con la graffetta allega a una scheda documenti di qualsiasi tipo, per esempio un "
            "certificato di autenticità o una fotografia dell'autore del gioco."),
        // 17
        QStringLiteral(
            "Una volta salvate le schede, le ricerche avanzate funzionano anche con chiavi parziali, cioè "
            "una o "
            "più parole consecutive contenute in un campo qualsiasi, e si possono combinare più filtri: per "
            "esempio tutti i giochi di un certo genere la cui scatola contiene un determinato pezzo, oppure "
            "tutti i giochi usciti in un certo anno."),
        // 18
        QStringLiteral(
            "I dati testuali di ogni archivio si possono esportare in un foglio di Excel, per condividerli "
            "con "
            "chi non possiede Zendaro, oppure in un file CSV, che leggono i fogli di calcolo, i database e "
            "gli altri programmi di catalogazione. Le singole schede, fotografie comprese, si stampano o si "
            "vedono in anteprima con i rispettivi pulsanti."),
        // 19
        QStringLiteral(
            "Il pulsante \"Importa\" (Ctrl+I) aggiunge all'archivio aperto i giochi di un file CSV: un file "
            "esportato da Brivanto, oppure la collezione esportata da BoardGameGeek (nella pagina della "
            "propria collezione, il collegamento per esportarla in CSV). Della collezione si importano i "
            "soli giochi posseduti, con nome, codice ID, anno, giocatori, durata, età, complessità, "
            "editore, lingua, stato, luogo, note e valore in euro; il genere resta da scrivere. Si importano "
            "anche il prezzo pagato (in euro), la data di acquisto e la provenienza: un prezzo o una data "
            "che non si leggono non vengono indovinati ma finiscono nelle note. Prima di "
            "scrivere, una finestra riassume quanti giochi verranno importati e quali verranno saltati, per "
            "esempio perché il loro codice ID è già in archivio: importare due volte lo stesso file non "
            "aggiunge nulla. Con \"Importa\" i giochi vengono aggiunti tutti insieme, o nessuno se qualcosa "
            "va storto, e la scheda mostra il primo gioco importato; \"Annulla\" non scrive niente."),
        // 20
        QStringLiteral(
            "Il pulsante con il cestino, come i tasti Alt+Canc, elimina dall'archivio la scheda sullo "
            "schermo dopo una conferma, alla quale il tasto Invio risponde No: le schede successive salgono "
            "di una posizione insieme alle loro fotografie, le due fotografie della scheda eliminata "
            "finiscono nel cestino del computer e i file allegati restano dove sono. Se nel frattempo "
            "un'altra postazione ha modificato o spostato la scheda, Brivanto non elimina nulla e lo "
            "segnala; allo stesso modo un salvataggio non sovrascrive mai una scheda cambiata da un'altra "
            "postazione dopo che è stata visualizzata, ma propone di salvare la schermata come nuova "
            "scheda oppure di ricaricare la scheda dall'archivio."),
        // 21
        QStringLiteral(
            "Il pulsante con il grafico a barre, come i tasti Ctrl+T, apre le statistiche della collezione: "
            "quanti giochi contiene l'archivio, quanto valgono in tutto, in media e a metà della collezione, "
            "quanti sono in vendita e per quale cifra, quali mancano del valore di mercato o della "
            "fotografia "
            "e quali hanno difetti annotati. I grafici, ognuno con la sua tabella, mostrano i giochi per "
            "genere, casa editrice, stato, rarità, lingua, paese, luogo, decennio, numero di giocatori, "
            "durata, "
            "complessità ed età, contati o per valore, e i dieci giochi più preziosi; un doppio clic su una "
            "barra elenca i suoi giochi. Negli elenchi della ricerca e dei giochi in vendita il pulsante "
            "\"Statistiche\" fa lo stesso per i soli giochi elencati."),
        // 22
        QStringLiteral(
            "Il pulsante con il mappamondo e il dado, come i tasti Ctrl+G, cerca su BoardGameGeek il gioco "
            "scritto nel campo \"Nome del gioco\" (oppure il suo codice BoardGameGeek o l'indirizzo della sua "
            "pagina) e ne propone nome, anno, giocatori, durata, età, casa editrice, autore, genere, "
            "descrizione, complessità, l'immagine della scatola e un valore di mercato. Un'anteprima mostra "
            "campo per campo che cosa cambierebbe: i dati si scrivono sullo schermo soltanto con \"Applica\" e "
            "in archivio soltanto con \"Salva\"."),
        // 23
        QStringLiteral(
            "Brivanto si può usare anche in una rete locale, condividendo gli archivi fra più postazioni di "
            "lavoro. Ogni salvataggio, eliminazione o importazione tiene l'archivio e le sue foto per sé "
            "dall'inizio alla fine, e un'operazione interrotta (per esempio da un'interruzione di corrente) "
            "viene completata o annullata alla successiva apertura dell'archivio, da qualunque postazione. "
            "Un archivio che l'utente può soltanto leggere si consulta, si cerca, si stampa e si esporta "
            "normalmente; il salvataggio, l'eliminazione e l'importazione segnalano che l'archivio è in sola "
            "lettura, senza modificare nulla."),
        // 24
        QStringLiteral(
            "L'accesso al programma è protetto da una password, che l'utente può cambiare tutte le volte che "
            "vuole. Per il primo accesso la password è la parola \"benvenutissimo\", da scrivere senza le "
            "virgolette."),
        // 25
        QStringLiteral("Brivanto funziona anche da chiavetta USB: basta copiare la cartella del programma "
                       "sulla chiavetta "
                       "e fare doppio clic sull'icona dell'applicazione. Copiare la cartella su un "
                       "dispositivo esterno è "
                       "anche il modo più rapido per avere una copia di sicurezza di tutti gli archivi."),
        // 26
        QStringLiteral(
            "In conclusione, Brivanto permette a ogni collezionista di costruire in poco tempo il catalogo "
            "dell'intera collezione, da consultare con altri appassionati o con possibili acquirenti, e non "
            "richiede praticamente alcun apprendimento."),
    };
    // The reference stays valid for the program's lifetime. helpParagraphs returns the list as a
    // QStringList by value, so a caller that edits its list never alters this one.
    return paragraphs;
}

// The spreadsheet export has a help text of its own.
const QStringList& exportParagraphs()
{
    // Four paragraphs shared with no other topic and cut by no run, so their order can change
    // freely. The fourth gives the CSV export's layout: semicolon separators, UTF-8, a header row,
    // one row per record and three purchase columns at the end. Its sample price 1234,50 and date
    // 03/12/2026 are the forms PurchaseText.h gives for purchasePriceText and purchaseDateText, so
    // this text has to change whenever those formats do.
    static const QStringList paragraphs = {
        // 1
        QStringLiteral("Il pulsante \"Esporta archivio\" esporta i dati testuali dell'archivio in un foglio "
                       "di lavoro di "
                       "Microsoft Excel, che si apre con qualsiasi programma in grado di gestire i file XLS, "
                       "per esempio "
                       "Open Office, Libre Office o Microsoft Office."),
        // 2
        QStringLiteral(
            "Aperta la finestra con la griglia dei dati, fare clic sull'icona di Excel: viene creato subito "
            "un "
            "file XLS con le schede dell'archivio, che si può aprire all'istante rispondendo sì alla domanda "
            "che segue."),
        // 3
        QStringLiteral("Da ultimo, salvare il foglio sul proprio disco con il nome che si preferisce."),
        // 4
        QStringLiteral(
            "Il pulsante \"Esporta in CSV\", accanto a quello di Excel, scrive tutte le schede "
            "dell'archivio, "
            "così come sono salvate, in un file CSV scelto dall'utente (in partenza il nome dell'archivio, "
            "nella cartella Documenti): una riga di intestazione con i nomi dei campi, poi una riga per "
            "scheda, con i file allegati e i nomi delle due fotografie e, in fondo, tre colonne per "
            "l'acquisto: il prezzo pagato (come 1234,50), la data di acquisto (come 03/12/2026) e la "
            "provenienza. I valori sono separati dal punto e "
            "virgola e il file è in UTF-8, così che le lettere accentate arrivino intatte. Per vederlo in un "
            "foglio di calcolo senza che codici e numeri vengano trasformati, aprirlo con LibreOffice Calc o "
            "Excel scegliendo il punto e virgola come separatore e il tipo \"Testo\" per tutte le colonne. "
            "Lo "
            "stesso file si reimporta con il pulsante \"Importa\" della scheda, come i file scritti prima "
            "che esistessero le colonne dell'acquisto."),
    };
    // Same lifetime as the overview's list: a function-local static, so the reference outlives
    // every call.
    return paragraphs;
}

// The statistics screen has a help text of its own, which is also the guide's chapter on it.
const QStringList& statisticsParagraphs()
{
    // Eight paragraphs, several of which state exact rules of the statistics window. The mean and
    // median cover only games with a value. Empty, 0,00 € or unreadable values count as having no
    // value. Hand-written fields are grouped without regard to case, accents and spaces, and
    // groups beyond the twelve largest merge into "Altro". Alt+N and Alt+V are also named in the
    // keyboard chapter's statistics paragraph, so changing those keys means editing both texts.
    static const QStringList paragraphs = {
        // 1
        QStringLiteral(
            "La finestra delle statistiche risponde alle domande che prima o poi ogni collezionista si pone "
            "sul proprio catalogo: quanti giochi contiene, quanto vale, di che generi sono, in che stato si "
            "trovano, che cosa è in vendita e per quanto, quali sono i pezzi più preziosi e quali schede "
            "mancano del valore o della fotografia. Si apre dalla scheda con il pulsante del grafico a barre "
            "o con i tasti Ctrl+T e riguarda tutto l'archivio; negli elenchi della ricerca e dei giochi in "
            "vendita il pulsante \"Statistiche\" (anche lì Ctrl+T) la apre per i soli giochi elencati. Il "
            "titolo della finestra dice sempre quali giochi riguarda."),
        // 2
        QStringLiteral(
            "In alto stanno le cifre principali: il numero dei giochi, il valore di mercato totale, quello "
            "medio e quello mediano (il valore che sta a metà della collezione, con tanti giochi che valgono "
            "di più e tanti che valgono di meno), i giochi in vendita con il loro valore, i giochi senza "
            "valore di mercato, quelli senza fotografia e quelli con difetti annotati. Il valore medio e il "
            "mediano riguardano i soli giochi con un valore. Un clic sulle ultime quattro cifre, o i tasti "
            "Tab e Invio, elencano i rispettivi giochi. Quando l'archivio ha prestiti, acquisti o valori "
            "registrati, sotto le cifre si leggono anche i giochi in prestito con il loro valore, il totale "
            "pagato contro il valore di oggi degli stessi giochi, con il guadagno o la perdita in euro e in "
            "percentuale, e quanti giochi restano fuori dal confronto perché non hanno il prezzo pagato."),
        // 3
        QStringLiteral(
            "I valori sono sommati al centesimo, così come la scheda li salva, con il punto fra le migliaia: "
            "12.345,50 €. Un valore vuoto o di 0,00 € conta tra i giochi senza valore; un valore che non si "
            "legge come una cifra in euro, per esempio \"1.234,5\" o \"abc\", non viene indovinato ma "
            "conta anch'esso tra i giochi senza valore, che la cifra dice quanti sono, e si ritrova "
            "nell'elenco di quei giochi per correggerlo."),
        // 4
        QStringLiteral(
            "A sinistra si sceglie il grafico: genere, casa editrice, stato di conservazione, rarità, "
            "lingua, "
            "paese di origine, luogo di conservazione, decennio di uscita, numero di giocatori, durata della "
            "partita, livello di complessità, età consigliata, i dieci giochi più preziosi, il valore nel "
            "tempo e il valore per anno di acquisto. Il valore nel tempo è il valore della collezione alla "
            "fine di ogni mese, dal primo acquisto a oggi: ogni gioco conta dalla sua data di acquisto (o "
            "dal primo valore registrato, se la data manca) con l'ultimo valore che aveva a fine mese; i "
            "giochi senza data né valori registrati sono contati a parte. Sotto l'elenco "
            "si sceglie che cosa misurano le barre: il numero di giochi (Alt+N) oppure il loro valore di "
            "mercato (Alt+V). In ogni barra la parte blu sono i giochi non in vendita e quella arancione i "
            "giochi in vendita: i due colori si distinguono anche per chi non vede bene i colori e restano "
            "diversi nella stampa in bianco e nero."),
        // 5
        QStringLiteral(
            "I campi scritti a mano sono raggruppati senza badare a maiuscole, accenti e spazi: "
            "\"Strategico\", \"strategico\" e \"STRATEGICO\" sono lo stesso genere, mostrato come lo si "
            "scrive più spesso. Oltre i dodici gruppi più numerosi, i gruppi più piccoli confluiscono in "
            "\"Altro\", e i campi vuoti formano il gruppo \"(non indicato)\". Il numero di giocatori si "
            "legge da scritte come \"2-4\", \"2+\" o \"3 - 5 giocatori\", e un gioco conta per ogni "
            "numero di giocatori che ammette; l'anno, la durata e l'età si leggono quando sono scritti "
            "in cifre chiare, altrimenti il gioco conta tra i \"(non riconosciuto)\"."),
        // 6
        QStringLiteral(
            "Accanto al grafico la tabella riporta per ogni gruppo il numero di giochi, quanti sono in "
            "vendita, il valore di mercato e la quota sul totale; un clic su un'intestazione la ordina. Con "
            "la tastiera il tasto Tab porta dall'elenco dei grafici alla scelta della misura, alle barre e "
            "alla tabella; le frecce passano da una barra o da una riga all'altra e il lettore di schermo "
            "legge di ciascuna il nome e le cifre. Il tasto Invio, come il doppio clic e il pulsante "
            "\"Elenca giochi\", elenca i giochi del gruppo; dall'elenco, come dalla ricerca, il doppio clic "
            "o Invio richiama la scheda del gioco, dopo aver chiesto se salvare le modifiche alla scheda "
            "corrente."),
        // 7
        QStringLiteral(
            "\"Copia tabella\" copia la tabella, da incollare in un foglio di calcolo; \"Salva CSV\" la "
            "salva in un file CSV con il punto e virgola come separatore, che i fogli di calcolo aprono. "
            "\"Anteprima\" mostra e \"Stampa\" stampa un foglio A4 con le cifre principali e il grafico "
            "sullo schermo, con le barre in proporzione e le cifre della tabella accanto; dalla finestra di "
            "stampa si può anche scegliere di stampare su un file PDF."),
        // 8
        QStringLiteral(
            "Sotto il titolo la finestra riporta il giorno e l'ora in cui l'archivio è stato letto. Se nel "
            "frattempo l'archivio cambia, per esempio perché un'altra postazione salva una scheda, la "
            "finestra lo segnala, e il pulsante \"Aggiorna\" (Alt+R) lo legge di nuovo. Se l'archivio non "
            "si può leggere, Brivanto lo dice e la finestra non si apre."),
    };
    // Returned by reference to the static list, like every topic text here.
    return paragraphs;
}

// The search on BoardGameGeek and its preview have a help text each, which are also chapters of the
// guide.
const QStringList& lookupSearchParagraphs()
{
    // Five unnumbered paragraphs; no run is cut from them, so no caller depends on their
    // positions. In order they cover opening the search and going straight to a game by code or
    // page address, then the result list and its keys, then waiting, retrying and the one-week
    // store of answers. The last two cover the personal token kept in the user's own folder, and
    // the failures that leave the record untouched. The 15-second and one-week figures are written
    // into the text itself, not read from any setting.
    static const QStringList paragraphs = {
        QStringLiteral(
            "La finestra \"Cerca su BoardGameGeek\" si apre dalla scheda con il pulsante del mappamondo o con "
            "i tasti Ctrl+G e cerca subito il nome scritto nel campo \"Nome del gioco\". Se nel campo "
            "\"Codice ID\" c'è già un codice BoardGameGeek, per esempio quello scritto da un'importazione, "
            "Brivanto va diritto a quel gioco e ne aggiorna i dati; lo stesso avviene se nel nome si scrive "
            "o si incolla il codice del gioco o l'indirizzo della sua pagina sul sito."),
        QStringLiteral(
            "I giochi trovati compaiono nell'elenco con il nome, l'anno di uscita e il tipo, gioco o "
            "espansione. Le frecce scorrono l'elenco e il tasto Invio, il doppio clic o il pulsante "
            "\"Scegli\" leggono il gioco selezionato e l'immagine della sua scatola; si apre quindi "
            "l'anteprima dei dati. Un nome diverso si cerca scrivendolo nella casella in alto e premendo "
            "Invio."),
        QStringLiteral(
            "Durante l'attesa la finestra resta libera e il pulsante \"Interrompi\" ferma la richiesta. "
            "Quando BoardGameGeek chiede di attendere perché sta preparando la risposta o perché è "
            "occupato, Brivanto riprova da solo e la riga di stato dice fra quanti secondi. Ogni risposta "
            "resta sul computer per una settimana: cercare di nuovo lo stesso gioco non chiede nulla alla "
            "rete."),
        QStringLiteral(
            "BoardGameGeek risponde soltanto a chi usa un token personale. Per averlo bisogna registrare "
            "un'applicazione nella pagina \"Using the XML API\" del sito; il token ricevuto si incolla nel "
            "campo \"Token di BoardGameGeek\" e si conserva con \"Salva token\". Il token resta nella "
            "cartella personale dell'utente, leggibile soltanto da lui, e non nella cartella del programma "
            "che le altre postazioni condividono."),
        QStringLiteral(
            "Se la rete manca, se il sito non risponde entro 15 secondi, se la risposta è incompleta, troppo "
            "grande o non viene da BoardGameGeek, un messaggio lo spiega e la scheda non cambia. \"Chiudi\" "
            "o il tasto Esc tornano alla scheda senza toccare nulla."),
    };
    // Reference to the static list, still valid after the call returns.
    return paragraphs;
}

// Text for HelpTopic::LookupPreview; the search text above says this preview opens once a game has
// been chosen.
const QStringList& lookupPreviewParagraphs()
{
    // Five paragraphs on the preview. Empty record fields start ticked, and filled ones change
    // only when ticked. Over-long text is cut at the end of a sentence or word and noted, and
    // characters the archive cannot hold are replaced. A number that does not fit, such as a year
    // before Christ, is not written. The market value offered is the median of euro listings,
    // ticked only when the record has none, and Applica fills the screen without saving.
    static const QStringList paragraphs = {
        QStringLiteral(
            "L'anteprima mostra, campo per campo, il valore della scheda e quello di BoardGameGeek. I campi "
            "vuoti della scheda sono già spuntati; quelli che contengono un testo si cambiano soltanto "
            "spuntandoli. Il tasto Tab passa da una casella all'altra e la barra spaziatrice la spunta o "
            "toglie la spunta."),
        QStringLiteral(
            "Un testo troppo lungo per il suo campo viene accorciato alla fine di una frase o di una parola, "
            "e la colonna \"Nota\" lo dice; anche i caratteri che l'archivio non può contenere, come quelli "
            "giapponesi, vengono sostituiti e segnalati. Un numero che non entra nel campo, come un anno "
            "avanti Cristo, non viene scritto."),
        QStringLiteral(
            "La casa editrice proposta è la prima che BoardGameGeek elenca; l'elenco accanto permette di "
            "sceglierne un'altra. Il genere è la prima categoria del sito, in italiano dove esiste una "
            "traduzione comune, e la complessità è il peso medio votato dagli utenti, da 1 a 5."),
        QStringLiteral(
            "Il valore di mercato proposto è la mediana dei prezzi in euro degli annunci del mercatino di "
            "BoardGameGeek, con il numero degli annunci considerati; gli annunci in altre valute non "
            "contano. È spuntato soltanto se la scheda non ha ancora un valore."),
        QStringLiteral(
            "L'immagine della scatola va nella Foto 1, nella Foto 2 oppure da nessuna parte, a scelta. "
            "\"Applica\" scrive sullo schermo i valori spuntati e l'immagine, senza salvare: la scheda si "
            "memorizza poi con \"Salva\", come sempre. \"Annulla\" o il tasto Esc chiudono l'anteprima "
            "senza cambiare nulla."),
    };
    // Returned by reference; the list lives until the program ends.
    return paragraphs;
}

// Text for HelpTopic::Loans. Its fourth paragraph covers the three purchase facts a Purchase holds
// and readPurchase fills from an import: the price paid in euro, the date of acquisition, and
// where the game came from.
const QStringList& loansParagraphs()
{
    // Eight paragraphs. The second lists the date forms the loan dialog takes: 03/12/2026, 3/12
    // for the current year, 3.12.26, and the words for today, yesterday and tomorrow. These go
    // beyond dateFromText in PurchaseText.cpp, which reads only d/m/yyyy and yyyy-mm-dd, so these
    // loan dates say nothing about how imported purchase dates are read. Other paragraphs state
    // loan rules: no start in the future, no return date before the start, and no second loan of a
    // game already out.
    static const QStringList paragraphs = {
        QStringLiteral(
            "Il riquadro \"Prestito e acquisto\" della scheda dice se il gioco è in prestito, a chi e da "
            "quando, ed entro quando va restituito; un prestito scaduto lo dice in rosso, con i giorni di "
            "ritardo. Sullo schermo largo il riquadro sta accanto ai campi; sugli schermi più piccoli si "
            "apre con il pulsante \"Prestito e acquisto\" in alto a destra e si torna ai campi con lo stesso "
            "pulsante."),
        QStringLiteral(
            "Il pulsante \"Presta...\" chiede a chi si presta il gioco, da quale giorno (oggi, se non si "
            "scrive altro), entro quale giorno va restituito (facoltativo) e una nota. Le date si scrivono "
            "come 03/12/2026, 3/12 per l'anno in corso, 3.12.26 oppure con le parole oggi, ieri e domani. "
            "Un prestito non può cominciare nel futuro e la data di restituzione prevista non può venire "
            "prima del prestito. Un gioco già in prestito non si presta una seconda volta: prima si "
            "registra la restituzione con \"Restituito...\", indicando il giorno in cui è tornato."),
        QStringLiteral(
            "Sotto i pulsanti c'è l'elenco dei prestiti precedenti del gioco, dal più recente. Prestiti e "
            "restituzioni si registrano subito, senza premere \"Salva\"; una scheda nuova si può prestare "
            "soltanto dopo averla salvata."),
        QStringLiteral(
            "La parte \"Acquisto\" raccoglie il prezzo pagato in euro, il giorno dell'acquisto e il negozio "
            "o la persona da cui viene il gioco. Questi dati si salvano insieme alla scheda con \"Salva\" "
            "o Ctrl+S, e come gli altri campi contano fra le modifiche da salvare prima di passare a "
            "un'altra scheda."),
        QStringLiteral(
            "La schermata \"Prestiti\" (pulsante della barra o Ctrl+L) elenca tutti i giochi in prestito, "
            "quelli in ritardo per primi e segnati in rosso. Un clic sull'intestazione di una colonna "
            "ordina l'elenco secondo quella colonna; il tasto Invio o il doppio clic aprono la scheda del "
            "gioco selezionato, dopo aver chiesto se salvare le modifiche alla scheda sullo schermo."),
        QStringLiteral(
            "Se un'altra copia del programma ha spostato o cambiato una scheda, i suoi prestiti e il suo "
            "acquisto non finiscono mai su un altro gioco: restano da parte nell'elenco \"Dati staccati "
            "dalla loro scheda\" della stessa schermata. \"Ricollega alla scheda visualizzata\" li assegna "
            "alla scheda aperta nell'editor, \"Elimina\" li cancella dopo una conferma."),
        QStringLiteral(
            "All'apertura di un archivio con prestiti scaduti Brivanto lo dice una volta, con il numero "
            "dei giochi e i primi dell'elenco. Nella ricerca, la casella \"Soltanto i giochi in prestito\" "
            "limita l'elenco ai giochi che ora sono fuori casa."),
        QStringLiteral(
            "Se i dati dei prestiti sono stati scritti da una versione più recente di Brivanto, si possono "
            "consultare ma non modificare; se il loro file è danneggiato, le schede si aprono comunque e il "
            "riquadro lo dice, senza mai sovrascrivere il file."),
    };
    // Reference to the static list, as for every other topic.
    return paragraphs;
}

// A run of overview paragraphs, numbered from 1 as the overview numbers them.
QStringList overviewRun(int first, int last)
{
    // QStringList::mid takes a zero-based start and a count, so the 1-based inclusive pair becomes
    // start first - 1 and count last - first + 1. For example, overviewRun(9, 22) starts at index
    // 8 and takes 14 paragraphs, numbers 9 to 22. When the count runs past the end, mid returns
    // only the paragraphs that exist, so a bound beyond 26 shortens the run instead of failing.
    return overviewParagraphs().mid(first - 1, last - first + 1);
}

} // namespace

// Gives each topic's window title. Each of the eight enumerators has a case that returns, and
// there is no default label.
QString helpTitle(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Overview:
        return QStringLiteral("Uno sguardo a Brivanto");
    case HelpTopic::Archives:
        // Title for Archives, the run of overview paragraphs 3 to 8 on creating, opening, backing
        // up and deleting collections.
        return QStringLiteral("Creazione e apertura archivi giochi da tavolo");
    case HelpTopic::Editor:
        // Title for Editor, which shows overview paragraphs 9 to 22 on working inside a catalogue.
        return QStringLiteral("App Zendaro");
    case HelpTopic::Export:
        return QStringLiteral("Esportazione archivio giochi da tavolo in Excel");
    case HelpTopic::Statistics:
        return QStringLiteral("Statistiche della collezione");
    case HelpTopic::LookupSearch:
        // The search and its preview have separate titles and texts, one for each window.
        return QStringLiteral("Cerca su BoardGameGeek");
    case HelpTopic::LookupPreview:
        return QStringLiteral("Anteprima dei dati di BoardGameGeek");
    case HelpTopic::Loans:
        // The Loans text describes both parts of the panel, loans and purchase, as this title
        // says.
        return QStringLiteral("Prestiti e acquisti");
    }
    // Reached only when topic holds a value outside the eight enumerators, such as one cast from
    // an integer; the title is then empty.
    return {};
}

// Returns a topic's paragraphs: the whole overview, a run of it, or the topic's own list. The
// result is a QStringList by value, so callers may reorder or edit it without touching the shared
// statics.
QStringList helpParagraphs(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Overview:
        return overviewParagraphs();
    case HelpTopic::Archives:
        // Paragraphs 3 to 8, six in all: the launcher's two areas, where the archive files live
        // and how to copy them for safety, then creating, opening and deleting an archive.
        return overviewRun(3, 8);
    case HelpTopic::Editor:
        // Paragraphs 9 to 22, fourteen in all, running from what the editor manages to the
        // BoardGameGeek lookup. Paragraphs 1, 2 and 23 to 26 are shown only under Overview; they
        // cover the program at large, networks, the password, USB use and the closing summary.
        return overviewRun(9, 22);
    case HelpTopic::Export:
        return exportParagraphs();
    case HelpTopic::Statistics:
        return statisticsParagraphs();
    case HelpTopic::LookupSearch:
        return lookupSearchParagraphs();
    case HelpTopic::LookupPreview:
        return lookupPreviewParagraphs();
    case HelpTopic::Loans:
        return loansParagraphs();
    }
    // Only a value outside HelpTopic gets here; it yields no paragraphs, which helpText then joins
    // into an empty string.
    return {};
}

QString helpText(HelpTopic topic)
{
    // Joining puts "\r\n\r\n" only between neighbours: paragraphs "a", "b" and "c" give
    // "a\r\n\r\nb\r\n\r\nc". A single paragraph comes back as it is, and no paragraphs give an
    // empty string.
    return helpParagraphs(topic).join(QStringLiteral("\r\n\r\n"));
}

// The keyboard chapter has no HelpTopic value, so helpTitle and helpParagraphs never return it;
// only these two functions give it.
QString keyboardTitle()
{
    return QStringLiteral("Tastiera");
}

// Unlike the topic texts, this list is local and rebuilt on each call, with the editor's keys
// appended after the fixed paragraphs.
QStringList keyboardParagraphs()
{
    // Six fixed paragraphs in a set order: moving between controls, Enter in fields and lists, Esc
    // and F1, editing keys and the save question, and the statistics window. The line ending in a
    // colon comes last and must stay last, because the key lines appended below follow on from it.
    QStringList paragraphs = {
        QStringLiteral("Brivanto si usa anche senza mouse. Il tasto Tab porta al controllo successivo e "
                       "Maiusc+Tab al precedente; la barra spaziatrice e il tasto Invio premono il pulsante "
                       "evidenziato, e soltanto quello."),
        QStringLiteral("Nei campi della scheda e nei filtri della ricerca il tasto Invio passa al campo "
                       "successivo. Nella casella \"Trova\" il tasto Invio porta al pulsante \"Trova\", che "
                       "un secondo Invio preme; negli elenchi delle schede trovate e dei giochi in vendita "
                       "il tasto Invio richiama la scheda della voce selezionata, come il doppio clic. "
                       "Nell'elenco degli archivi le frecce, Home, Fine e l'iniziale del nome selezionano "
                       "un archivio, e il tasto Invio lo apre."),
        QStringLiteral("Il tasto Esc chiude le finestre come il loro pulsante \"Chiudi\" o \"Annulla\", "
                       "anche nelle schermate di creazione e di apertura di un archivio; il tasto F1 apre "
                       "la guida della schermata che ne ha una."),
        QStringLiteral("Nei campi della scheda i tasti Home, Fine, Ctrl+Home, Ctrl+Fine e gli altri tasti di "
                       "scrittura agiscono soltanto sul testo del campo. Se la scheda sullo schermo contiene "
                       "modifiche non ancora salvate, prima di passare a un'altra scheda, di preparare una "
                       "nuova scheda o di uscire Brivanto chiede \"Salvare le modifiche alla scheda "
                       "corrente?\": S\u00EC le salva, No prosegue senza salvarle, Annulla resta sulla "
                       "scheda."),
        QStringLiteral(
            "Nella finestra delle statistiche il tasto Tab porta ai grafici, alla misura, alle barre e "
            "alla tabella; le frecce passano da una barra o da una riga all'altra, il tasto Invio "
            "elenca i giochi della barra o della riga, Alt+N e Alt+V fanno misurare le barre in "
            "numero di giochi o in valore di mercato."),
        QStringLiteral("Nella schermata della scheda valgono inoltre queste scorciatoie, che fanno quello "
                       "che fa il pulsante corrispondente:"),
    };
    // Adds one paragraph per EditorKeys entry, in the table's order: name, ": ", what the key
    // does, then a full stop, so an entry with name "X" and does "Y" becomes "X: Y.". Both fields
    // go through QString::fromUtf16, which reads them as UTF-16 text. With an empty table the
    // chapter ends on the colon paragraph.
    for (const EditorKey& key : EditorKeys)
        paragraphs.append(QString::fromUtf16(key.name) + QStringLiteral(": ") + QString::fromUtf16(key.does) +
                          QLatin1Char('.'));
    // A fresh list on each call, so the caller owns it outright.
    return paragraphs;
}

} // namespace brivanto::help
