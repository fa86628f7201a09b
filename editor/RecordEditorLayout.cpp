// The record editor's construction: the toolbar from the table of commands, the photo slots, the
// field panel from the table of fields, and the status line.
#include "editor/RecordEditor.h"

#include "collection/EditorKeys.h"
#include "collection/MarketValue.h"
#include "editor/GameExtrasPanel.h"
#include "editor/PhotoSlot.h"
#include "help/Help.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "ui/HintLine.h"
#include "ui/Screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>

namespace brivanto {

using platform::PictureBox;
using platform::PictureButton;

namespace {
constexpr int PanelWidth = 1340;
constexpr int PanelHeight = 662;
constexpr QRect FieldPanel(436, 68, 896, 554);
// Each table row lies RowPitch pixels below the one before it, counted from FieldsTop, with its
// label above its edit. Row 2 puts its label at y 40 + 2 * 46 = 132 and its edit at 149, 28 pixels
// high.
constexpr int FieldsTop = 40;
constexpr int RowPitch = 46;
constexpr int FieldInset = 12;

// What may enter the market value by any route a user has (typing, pasting, the context menu,
// an input method): digits and commas, at most 12 of them. Text that the program puts there
// (a stored record, the normalised value) is not checked.
class MarketValueValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Never Intermediate: input that is not all digits and commas, or is longer than 12
        // characters, is refused outright rather than held for more typing.
        return isMarketValueText(input) && input.size() <= 12 ? Acceptable : Invalid;
    }
};

// The photo buttons of both slots and their hints.
const std::array<std::pair<const char*, const char16_t*>, 5> PhotoButtonHints{{
    {"btnCaricaFoto", u"Carica una foto esistente."},
    {"btnAcquisisciFoto", u"Acquisisci la foto da WebCam."},
    {"btnSalvaFoto", u"Salva la foto su disco."},
    {"btnCancFoto", u"Cancella la foto."},
    {"btnZoomFoto", u"Visualizza la foto nelle sue dimensioni reali."},
}};
} // namespace

RecordEditor::RecordEditor(QWidget* parent) : QWidget(parent)
{
    prepareScreen(this, QStringLiteral("TfrmCartoline"), QStringLiteral(" Brivanto - Zendaro"));
    // The panel is centred in the window at 1340 by 662 pixels; all later geometry is relative to
    // it.
    QWidget* panel = addCentredPanel(this, PanelWidth, PanelHeight);
    panel->setObjectName(QStringLiteral("panCartoline"));
    panCartoline_ = panel;

    // Built first because it creates hints_, which the toolbar, the field panel and the photo
    // buttons use to register their hints.
    buildStatusStrip(panel);
    buildToolbar(panel);
    slotA_ = new PhotoSlot(PhotoSlotId::A, panel);
    slotA_->move(8, 68);
    slotB_ = new PhotoSlot(PhotoSlotId::B, panel);
    // Slot B sits under slot A with an 18-pixel gap; both are at x 8, left of the field panel at x
    // 436.
    slotB_->move(8, 68 + slotA_->height() + 18);
    for (PhotoSlot* photoSlot : {slotA_, slotB_})
        connect(photoSlot, &PhotoSlot::captureRequested, this, [this, photoSlot] { capturePhoto(*this, *photoSlot); });
    // Must come before the tab-order call below and before buildExtrasPanel, which use edits_ and
    // chkInVendita_ created here.
    buildFieldPanel(panel);

    lblFile_ = hiddenLabel(QStringLiteral("lblFile"), panel);
    for (int i = 0; i < 3; ++i) {
        // The labels are named lblFile01 to lblFile03 and lblDesc01 to lblDesc03; attachments and
        // setAttachments index them 0 to 2.
        lblFiles_[i] = hiddenLabel(QStringLiteral("lblFile0%1").arg(i + 1), panel);
        lblDescs_[i] = hiddenLabel(QStringLiteral("lblDesc0%1").arg(i + 1), panel);
    }
    for (const auto& [name, hint] : PhotoButtonHints) {
        for (const QString& suffix : {QString(), QStringLiteral("02")}) {
            // Each button is looked up under its plain name and with "02" appended, for example
            // btnCaricaFoto and btnCaricaFoto02. A name that is not found gets no hint.
            if (auto* button = findChild<QWidget*>(QLatin1String(name) + suffix))
                hints_->watch(button, QString::fromUtf16(hint));
        }
    }
    // Over the background, the panels and the photos the status line goes blank.
    hints_->watch(this, {});
    hints_->watch(panel, {});
    for (const char* name : {"imgFoto", "imgFoto02", "panFoto", "panFoto02", "shpFoto", "shpFoto02"})
        hints_->watch(findChild<QWidget*>(QLatin1String(name)), {});

    // Tab goes from the last field edit to the for-sale box, and buildExtrasPanel continues the
    // order to its switch button.
    setTabOrder(edits_.back(), chkInVendita_);
    // Built after the toolbar, the field panel and the status strip, whose widgets
    // placeExtrasPanel resizes and moves.
    buildExtrasPanel(panel);
    platform::placePictureButtonsLast(this);
    // F1 in the panel of loans and purchase opens its own help.
    platform::applyScreenKeys(this, {.help = [this] {
                                  if (extras_->isAncestorOf(focusWidget()))
                                      help::showHelp(this, help::HelpTopic::Loans);
                                  else
                                      editorCommand(EditorAction::Help).run(*this);
                              }});
    // Run last, when every control that clearScreen touches exists.
    clearScreen();
}

void RecordEditor::buildToolbar(QWidget* panel)
{
    std::array<QFrame*, EditorToolbarGroups> groups{};
    std::array<int, EditorToolbarGroups> inner{};
    for (int g = 0; g < EditorToolbarGroups; ++g) {
        auto* group = new QFrame(panel);
        group->setObjectName(QStringLiteral("panGruppo%1").arg(g + 1));
        group->setStyleSheet(QStringLiteral("QFrame#%1 { background: #FFFFFF; border-radius: 8px; }")
                                 .arg(group->objectName()));
        hints_->watch(group, {});
        groups[g] = group;
        inner[g] = 8;
    }
    for (const EditorCommand& command : editorCommands()) {
        QFrame* group = groups[command.group];
        int& x = inner[command.group];
        // The position stands between the browse buttons.
        if (command.action == EditorAction::Next) {
            lblPosizione_ = new QLabel(group);
            lblPosizione_->setObjectName(QStringLiteral("lblPosizione"));
            lblPosizione_->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
            lblPosizione_->setAlignment(Qt::AlignCenter);
            lblPosizione_->setGeometry(x, 6, 72, 40);
            x += 72 + 6;
        }
        auto* button = new PictureButton(QLatin1String(command.objectName), QLatin1String(command.picture), group);
        button->move(x, 6);
        toolButtons_.at(static_cast<std::size_t>(command.action)) = button;
        // The command's run function is captured by copy, so the button does not depend on the
        // loop variable.
        connect(button, &PictureButton::clicked, this, [this, run = command.run] { run(*this); });
        x += button->width() + 6;
        hints_->watch(button, QString::fromUtf16(command.hint));
    }
    int left = 8;
    for (int g = 0; g < EditorToolbarGroups; ++g) {
        // A group spans its buttons plus 2 pixels: two 40-pixel buttons move x from 8 to 54 to
        // 100, giving a width of 102. The next group starts 14 pixels after it.
        groups[g]->setGeometry(left, 6, inner[g] + 2, 52);
        left += groups[g]->width() + 14;
    }
    // The last group, help and exit, stands at the right end.
    QFrame* last = groups.back();
    // The last group is right-aligned in the 1340-pixel panel; placeExtrasPanel moves it again
    // when the panel changes width.
    last->move(PanelWidth - 8 - last->width(), 6);
    lastToolbarGroup_ = last;

    // The keys run the same commands as the buttons; each button names its key.
    for (const EditorKey& key : EditorKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key.key), this);
        // Without auto-repeat, holding a key down runs its command once.
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this,
                [this, run = editorCommand(key.action).run] { run(*this); });
        // The key's description goes on the button of the same action.
        toolButtons_.at(static_cast<std::size_t>(key.action))
            ->setAccessibleDescription(shortcutDescription(key));
    }
}

void RecordEditor::buildFieldPanel(QWidget* panel)
{
    auto* fields = new QFrame(panel);
    fields->setObjectName(QStringLiteral("panCampi"));
    panCampi_ = fields;
    fields->setGeometry(FieldPanel);
    fields->setStyleSheet(QStringLiteral(
        "QFrame#panCampi { background: #FFFFFF; border-radius: 8px; }"
        "QLineEdit { background: #F0F8FF; border: 1px solid #87CEEB; padding: 0px 4px; color: #000000; }"
        "QLineEdit:focus { background: #FFFF00; }"
        "QLabel { color: #22313A; }"));
    hints_->watch(fields, {});

    lblNome_ = new QLabel(fields);
    lblNome_->setObjectName(QStringLiteral("lblNome"));
    // lblNome_ is the banner across the top 32 pixels of the field panel and shows the archive
    // name set by setArchive.
    lblNome_->setGeometry(0, 0, FieldPanel.width(), 32);
    lblNome_->setAlignment(Qt::AlignCenter);
    lblNome_->setFont(QFont(QStringLiteral("Verdana"), 13, QFont::Bold));
    lblNome_->setStyleSheet(QStringLiteral("QLabel { background: #1F4E8C; color: #FFFF00; "
                                           "border-top-left-radius: 8px; border-top-right-radius: 8px; }"));
    hints_->watch(lblNome_, {});

    const QFont editFont(QStringLiteral("Verdana"), 12, QFont::Bold);
    const QFont labelFont(QStringLiteral("Verdana"), 9);
    for (int i = 0; i < EditorFieldCount; ++i) {
        const EditorField& field = EditorFields[i];
        const int labelY = FieldsTop + field.row * RowPitch;
        auto* edit = new QLineEdit(fields);
        edit->setObjectName(QLatin1String(field.objectName));
        edit->setFont(editFont);
        edit->setAlignment(field.alignment);
        edit->setGeometry(FieldInset + field.x, labelY + 17, field.width, 28);
        // Every edit goes through eventFilter, where Enter moves to the next field and the market
        // value's keys are filtered.
        edit->installEventFilter(this);
        edits_[i] = edit;
        auto* label = new QLabel(QString::fromUtf16(field.label), fields);
        // Skipping the first three characters of the edit's name gives its label's name, so an
        // edit named "txtX" gets a label named "lblX".
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(field.objectName + 3));
        label->setFont(labelFont);
        label->setBuddy(edit);         // the label names its field
        if (i == EditorFieldCount - 1) // "Note:" stands beside its edit
            label->setGeometry(FieldInset, labelY + 17, field.x - 4, 28);
        else
            label->setGeometry(FieldInset + field.x, labelY, field.width, 16);
        if (i > 0)
            setTabOrder(edits_[i - 1], edit);
        // The market value has its own length rule (see the validator): a normalised value may be
        // longer than what can be typed, and the edit must not cut it.
        if (field.recordField != GameField::marketValue)
            edit->setMaxLength(field.maxLength);
    }
    // Taken from edits_ at the market value's table index, after the loop has filled every entry.
    txtValore_ = edits_[editorIndex(GameField::marketValue)];
    // The validator is parented to the edit, so it is deleted with the edit.
    txtValore_->setValidator(new MarketValueValidator(txtValore_));

    // This is the edit line of row 10: 40 + 10 * 46 + 17 = 517. The for-sale mark and box stand on
    // it, to the right of the last field's edit.
    const int noteY = FieldsTop + 10 * RowPitch + 17;
    const EditorField& note = EditorFields.back();
    auto* mark = new PictureBox(QStringLiteral("icoInVendita"),
                                QStringLiteral(":/editor/in_vendita_mano.svg"), fields);
    // The mark stands 14 pixels after the right end of the last edit, and the box stands 8 pixels
    // after the mark.
    mark->move(FieldInset + note.x + note.width + 14, noteY - 1);
    chkInVendita_ = new QCheckBox(QStringLiteral("In vendita"), fields);
    chkInVendita_->setObjectName(QStringLiteral("chkInVendita"));
    chkInVendita_->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
    chkInVendita_->setGeometry(mark->x() + mark->width() + 8, noteY, 150, 28);
    hints_->watch(
        chkInVendita_,
        QStringLiteral("Spunta questa casella per annotare che il gioco da tavolo \u00E8 in vendita."));
}

void RecordEditor::buildStatusStrip(QWidget* panel)
{
    panInfo_ = new QLabel(QStringLiteral("Pronto per archiviare una nuova scheda..."), panel);
    panInfo_->setObjectName(QStringLiteral("panInfo"));
    panInfo_->setFont(QFont(QStringLiteral("Tahoma"), 12));
    // The strip runs along the panel's bottom, 34 pixels up from the bottom edge and 8 pixels in
    // from each side.
    panInfo_->setGeometry(8, PanelHeight - 34, PanelWidth - 16, 28);
    panInfo_->setIndent(10);
    panInfo_->setStyleSheet(
        QStringLiteral("QLabel { background: #1F4E8C; color: #FFFFFF; border-radius: 6px; }"));
    // hints_ writes the hint texts into panInfo_; watching panInfo_ itself with an empty text
    // blanks the line while the pointer is over the strip.
    hints_ = new HintLine(this, panInfo_);
    hints_->watch(panInfo_, {});
}

} // namespace brivanto
