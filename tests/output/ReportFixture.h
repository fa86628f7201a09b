/*
 * Helpers for card output tests. CardSourceEditor implements RecordOnScreen with only an archive
 * name, the field texts and one picture, and every other member returns empty or does nothing.
 * Tests fill the texts through set() by a control's object name. solidPicture makes single-colour
 * images, and onPaper turns template millimetres into positions on paper.
 */
#pragma once

#include "collection/EditorFields.h"
#include "collection/RecordOnScreen.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

// A record editor reduced to what the card reads of it: the archive's name, the 21 texts as
// typed and the picture of slot A.
class CardSourceEditor final : public brivanto::RecordOnScreen
{
public:
    // One empty text per editor field, so fieldTexts() has EditorFieldCount entries in field
    // order.
    CardSourceEditor()
    {
        for (int i = 0; i < brivanto::EditorFieldCount; ++i)
            texts.append(QString());
    }
    // Finds the control name in EditorFields and sets the text at that index; an unknown name
    // changes nothing.
    void set(const char* control, const QString& text)
    {
        for (int i = 0; i < brivanto::EditorFieldCount; ++i)
            if (QLatin1String(brivanto::EditorFields[static_cast<std::size_t>(i)].objectName) ==
                QLatin1String(control))
                texts[i] = text;
    }

    QWidget* owner() override { return &window; }
    QString archiveFile() const override { return {}; }
    QString archiveName() const override { return name; }
    QString position() const override { return {}; }
    QStringList fieldTexts() const override { return texts; }
    bool forSale() const override { return false; }
    brivanto::AttachmentLabels attachments() const override { return {}; }
    void setAttachments(const brivanto::AttachmentLabels&) override {}
    void showRecord(const brivanto::GameRecord&, int) override {}
    bool offerToSaveChanges() override { return true; }
    // The same picture answers for every slot, so hasPhoto is true for all slots once picture is
    // set.
    QImage photo(brivanto::PhotoSlotId) const override { return picture; }
    void putPhoto(brivanto::PhotoSlotId, const QImage&) override {}
    void putLoadedPhoto(brivanto::PhotoSlotId, const brivanto::Photo&) override {}
    bool hasPhoto(brivanto::PhotoSlotId) const override { return !picture.isNull(); }
    void setFieldText(brivanto::GameField, const QString&) override {}

    QWidget window;
    QString name = QStringLiteral("Collezione");
    QStringList texts;
    QImage picture;
};

inline QImage solidPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The card's boxes on paper: the template's millimetres plus the 10 mm margin.
inline QRectF onPaper(double left, double top, double width, double height)
{
    // The margin moves only the origin: onPaper(5, 20, 30, 40) gives a box at (15, 30), still 30
    // by 40.
    return {left + 10, top + 10, width, height};
}
