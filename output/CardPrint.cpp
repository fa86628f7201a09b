#include "output/CardPrint.h"

#include "collection/EditorFields.h"
#include "collection/RecordOnScreen.h"
#include "storage/FieldText.h"

namespace brivanto {

// The card names the box of each field after the field's edit on the editor ("txtTitolo" for the
// game's name in the title bar), so that every edit has its box on the card.
void fillCard(report::Report& card, const RecordOnScreen& editor, const QImage& picture)
{
    card.page(0).setOrientation(QPageLayout::Portrait);
    card.findPicture(u"imgLogo").setPicture(picture);
    const QStringList texts = editor.fieldTexts();
    card.findText(u"txtNome").setText(trimmedView(editor.archiveName()));
    for (int i = 0; i < EditorFieldCount; ++i)
        card.findText(QString::fromLatin1(EditorFields[static_cast<std::size_t>(i)].objectName))
            .setText(trimmedView(texts.at(i)));
}

} // namespace brivanto
