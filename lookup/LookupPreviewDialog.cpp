/*
 * Builds the modal preview that sets each field the lookup would fill beside the record's current
 * text, before anything on screen changes. The constructor takes one snapshot of the screen's
 * field texts, asks proposeFields for the proposals and has addRow lay each one out on its own
 * grid line, keeping a Row with its check box and labels. describe fills a row's labels and
 * accessible texts from its proposal, and it runs again when choosePublisher swaps the publisher.
 * apply writes the ticked fitted texts and the chosen photo slot into the RecordOnScreen, and
 * lookUpOnBoardGameGeek chains the search dialog into this preview.
 */
#include "lookup/LookupPreviewDialog.h"

#include "collection/EditorFields.h"
#include "collection/RecordOnScreen.h"
#include "help/Help.h"
#include "lookup/DialogButton.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenKeys.h"
#include "ui/Screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brivanto::lookup {
namespace {

// The field's label on the editor, without its final colon: "Nome del gioco".
QString fieldLabel(GameField field)
{
    // editorIndex gives the field's position in EditorFields, whose labels are UTF-16. Only one
    // trailing colon is chopped, and trimming afterwards also drops a space that stood before it.
    QString label = QString::fromUtf16(EditorFields[static_cast<std::size_t>(editorIndex(field))].label);
    if (label.endsWith(u':'))
        label.chop(1);
    return label.trimmed();
}

// "txtTitolo" becomes "chkTitolo".
QString tickName(GameField field)
{
    // The pointer offset skips the first three characters of the editor's object name, so the
    // check box keeps the same suffix as the editor field it stands for.
    return QStringLiteral("chk") +
           QLatin1String(EditorFields[static_cast<std::size_t>(editorIndex(field))].objectName + 3);
}

// Plain text keeps angle brackets in site or record values from being read as rich text. Word wrap
// with a 180-pixel minimum keeps a long description inside its column instead of widening the
// grid.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(180);
    return label;
}

} // namespace

// recordTexts_ is read from the screen once, here. Every later tick decision and accessible
// description compares against this snapshot, not against the live editor.
LookupPreviewDialog::LookupPreviewDialog(RecordOnScreen& screen, const LookupResult& result, QWidget* parent)
    : QDialog(parent), screen_(screen), result_(result), recordTexts_(screen.fieldTexts())
{
    prepareScreen(this, QStringLiteral("LookupPreviewDialog"), QStringLiteral(" Anteprima da BoardGameGeek"));
    setModal(true);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral(
            "%1: i campi spuntati prendono il valore di BoardGameGeek. La scheda si salva poi come "
            "sempre.")
            .arg(result.game.primaryName),
        this);
    intro->setObjectName(QStringLiteral("lblIntroduzione"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("panCampi"));
    scroll->setWidgetResizable(true);
    scroll->setAccessibleName(QStringLiteral("Campi proposti da BoardGameGeek"));
    auto* panel = new QWidget(scroll);
    // Row 0 of the grid holds the four headings, so proposals take rows 1 to n and addRow receives
    // i + 1.
    grid_ = new QGridLayout(panel);
    const QStringList headings{QStringLiteral("Campo"), QStringLiteral("Nella scheda"),
                               QStringLiteral("Da BoardGameGeek"), QStringLiteral("Nota")};
    for (int c = 0; c < headings.size(); ++c) {
        auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(headings[c]), panel);
        grid_->addWidget(heading, 0, c);
    }
    const QList<FieldProposal> proposals = proposeFields(result.game);
    for (int i = 0; i < proposals.size(); ++i)
        addRow(proposals[i], i + 1);
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(2, 1);
    // Stretch goes to the empty row after the last proposal, which keeps the rows packed at the
    // top. With 5 proposals, row 6 takes all the spare height.
    grid_->setRowStretch(static_cast<int>(proposals.size()) + 1, 1);
    scroll->setWidget(panel);
    layout->addWidget(scroll, 1);

    // The box picture: into photo 1 when it shows no photo of the game, else photo 2, else nowhere.
    auto* photoRow = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgScatola"));
    // This single test decides both what the picture label shows and which photo options can be
    // chosen.
    const bool havePicture = !result.box.photo.isNull();
    if (havePicture) {
        picture->setPixmap(QPixmap::fromImage(
            result.box.photo.image.scaled(140, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        picture->setAccessibleName(QStringLiteral("Immagine della scatola da BoardGameGeek, %1 × %2 pixel")
                                       .arg(result.box.photo.image.width())
                                       .arg(result.box.photo.image.height()));
    } else {
        // With no photo, the label shows the reason the search dialog stored in box.problem, both
        // on screen and for screen readers.
        picture->setText(result.box.problem);
        picture->setWordWrap(true);
        picture->setAccessibleName(result.box.problem);
    }
    photoRow->addWidget(picture, 1);
    photoChoice_ = new QButtonGroup(this);
    auto* choices = new QVBoxLayout;
    auto* choiceTitle = new QLabel(QStringLiteral("Immagine della scatola:"), this);
    choices->addWidget(choiceTitle);
    const struct
    {
        const char* name;
        QString caption;
    } options[] = {{"optFoto1", QStringLiteral("in Foto 1")},
                   {"optFoto2", QStringLiteral("in Foto 2")},
                   {"optNessunaFoto", QStringLiteral("non usarla")}};
    // Button ids 0, 1 and 2 mean photo 1, photo 2 and no photo; apply reads checkedId with this
    // same mapping. Without a picture, only id 2 stays enabled.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(options[i].caption, this);
        option->setObjectName(QLatin1String(options[i].name));
        option->setAccessibleName(QStringLiteral("Immagine della scatola ") + options[i].caption);
        option->setEnabled(havePicture || i == 2);
        photoChoice_->addButton(option, i);
        choices->addWidget(option);
    }
    // The default is the first empty slot, A before B. When both slots already hold photos, or
    // when there is no picture, "non usarla" is checked, so by default no existing photo is
    // replaced.
    const int preferred = !havePicture                       ? 2
                          : !screen.hasPhoto(PhotoSlotId::A) ? 0
                          : !screen.hasPhoto(PhotoSlotId::B) ? 1
                                                             : 2;
    photoChoice_->button(preferred)->setChecked(true);
    photoRow->addLayout(choices);
    layout->addLayout(photoRow);

    auto* buttons = new QHBoxLayout;
    auto* cmdGuida =
        dialogButton(QStringLiteral("Guida"), "cmdGuida", QStringLiteral("Scorciatoia: F1"), this);
    auto* cmdApplica = dialogButton(
        QStringLiteral("Applica"), "cmdApplica",
        QStringLiteral("Scrive i valori spuntati nella scheda sullo schermo, senza salvarla."), this);
    auto* cmdAnnulla = dialogButton(QStringLiteral("Annulla"), "cmdAnnulla",
                                    QStringLiteral("Chiude senza cambiare nulla."), this);
    buttons->addWidget(cmdGuida);
    buttons->addStretch();
    buttons->addWidget(cmdApplica);
    buttons->addWidget(cmdAnnulla);
    layout->addLayout(buttons);

    connect(cmdApplica, &QPushButton::clicked, this, &LookupPreviewDialog::apply);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    const auto showHelp = [this] { help::showHelp(this, help::HelpTopic::LookupPreview); };
    connect(cmdGuida, &QPushButton::clicked, this, showHelp);
    // The first callback rejects and the second shows help; the class comment and the Guida tip
    // tie these to Escape and F1.
    platform::applyScreenKeys(this, {[this] { reject(); }, showHelp});
    cmdApplica->setFocus();
}

// Builds one grid line and stores a Row that holds its own copy of the proposal. choosePublisher
// may replace that copy later.
void LookupPreviewDialog::addRow(const FieldProposal& proposal, int line)
{
    QWidget* panel = grid_->parentWidget();
    const int index = editorIndex(proposal.field);
    Row row{proposal, new QCheckBox(fieldLabel(proposal.field), panel), nullptr, nullptr};
    row.tick->setObjectName(tickName(proposal.field));
    // QList::value returns an empty string for an index past the end, so a field missing from the
    // snapshot counts as empty for startsTicked.
    row.tick->setChecked(startsTicked(proposal, recordTexts_.value(index)));
    // A proposal with nothing to write cannot be ticked. This enabled state is set only here and
    // is not updated when the publisher changes.
    row.tick->setEnabled(!proposal.fitted.text.isEmpty());
    grid_->addWidget(row.tick, line, 0, Qt::AlignTop);
    grid_->addWidget(valueLabel(recordTexts_.value(index).trimmed(), panel), line, 1, Qt::AlignTop);
    row.siteValue = valueLabel(QString(), panel);
    // A combo appears only when the site offers more than one choice; a single publisher is shown
    // as plain text like any other value.
    if (proposal.choices.size() > 1) {
        // The publisher: the first of the site's, or the one the user picks.
        cboEditore_ = new QComboBox(panel);
        cboEditore_->setObjectName(QStringLiteral("cboEditore"));
        cboEditore_->addItems(proposal.choices);
        cboEditore_->setAccessibleName(QStringLiteral("Casa editrice da BoardGameGeek"));
        auto* cell = new QVBoxLayout;
        cell->addWidget(cboEditore_);
        cell->addWidget(row.siteValue);
        grid_->addLayout(cell, line, 2);
        // The combo emits -1 when it is cleared, and choosePublisher ignores negative indexes.
        connect(cboEditore_, &QComboBox::currentIndexChanged, this, &LookupPreviewDialog::choosePublisher);
    } else {
        grid_->addWidget(row.siteValue, line, 2, Qt::AlignTop);
    }
    row.note = valueLabel(QString(), panel);
    grid_->addWidget(row.note, line, 3, Qt::AlignTop);
    // describe runs on the stored Row only after it has been appended, so the stored copy and the
    // screen start out matching.
    rows_.append(row);
    describe(rows_.last());
}

void LookupPreviewDialog::describe(Row& row)
{
    const FieldProposal& p = row.proposal;
    // When fitting left the value out, the label shows the site's own text rather than the fitted
    // one. When the value was cut, the tooltip keeps the whole text reachable.
    row.siteValue->setText(p.fitted.leftOut ? p.siteText : p.fitted.text);
    // What was cut away stays readable under the mouse.
    row.siteValue->setToolTip(p.fitted.cut ? p.siteText : QString());
    QString note = fittingNote(p.fitted);
    // For the market value, the price summary from the listings replaces the fitting note
    // altogether.
    if (p.field == GameField::marketValue)
        note = marketPrice(result_.game.listings).summary();
    row.note->setText(note);
    const QString record = recordTexts_.value(editorIndex(p.field)).trimmed();
    // A screen reader hears the field and the value that would be written, then either the
    // record's value or that the field is empty, then the note: "Nella scheda: Carcassonne.
    // accorciato".
    row.tick->setAccessibleName(fieldLabel(p.field) + QStringLiteral(": ") + p.fitted.text);
    row.tick->setAccessibleDescription((record.isEmpty() ? QStringLiteral("Il campo della scheda è vuoto.")
                                                         : QStringLiteral("Nella scheda: ") + record + u'.') +
                                       (note.isEmpty() ? QString() : QStringLiteral(" ") + note));
}

// Only publisher rows change, and only for a real index. value() gives an empty choice if the
// index runs past the list. withChoice refits the picked publisher, and describe redraws the row;
// the tick is left as it is.
void LookupPreviewDialog::choosePublisher(int index)
{
    for (Row& row : rows_) {
        if (row.proposal.field == GameField::publisher && index >= 0) {
            row.proposal = withChoice(row.proposal, row.proposal.choices.value(index));
            describe(row);
        }
    }
}

// The fitted text is checked again here because a publisher picked after addRow can change it
// while the tick stays set. Rows that are unticked or empty leave the screen's field untouched.
void LookupPreviewDialog::apply()
{
    for (const Row& row : rows_) {
        if (row.tick->isChecked() && !row.proposal.fitted.text.isEmpty())
            screen_.setFieldText(row.proposal.field, row.proposal.fitted.text);
    }
    const int photo = photoChoice_->checkedId();
    // Only ids 0 and 1 together with a real photo write anything. Id 2, or no button checked (-1),
    // leaves both photo slots as they were.
    if (!result_.box.photo.isNull() && (photo == 0 || photo == 1))
        screen_.putLoadedPhoto(photo == 0 ? PhotoSlotId::A : PhotoSlotId::B, result_.box.photo);
    accept();
}

// Reads the ID code and name from the screen. If both give nothing to search for, it warns and
// stops before any dialog opens.
void lookUpOnBoardGameGeek(RecordOnScreen& screen)
{
    const QStringList fields = screen.fieldTexts();
    const LookupQuery query = queryFromRecord(fields.value(editorIndex(GameField::idCode)),
                                              fields.value(editorIndex(GameField::name)));
    if (query.isEmpty()) {
        platform::warning(screen.owner(),
                          QStringLiteral("Attenzione: per cercare su BoardGameGeek scrivere prima "
                                         "il nome del gioco, il suo codice BoardGameGeek o "
                                         "l'indirizzo della sua pagina nel campo \"Nome del "
                                         "gioco\"."));
        return;
    }
    // The search dialog lives in its own scope, so it and its network client are destroyed before
    // the preview opens. The result is copied out first.
    std::optional<LookupResult> result;
    {
        LookupSearchDialog search(query, screen.owner());
        // If the search is closed, interrupted without a choice, or accepted without a result, no
        // preview appears.
        if (search.exec() != QDialog::Accepted || !search.result())
            return;
        result = search.result();
    }
    LookupPreviewDialog preview(screen, *result, screen.owner());
    preview.exec();
}

} // namespace brivanto::lookup
