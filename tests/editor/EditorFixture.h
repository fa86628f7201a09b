/*
 * Provides fixtures for the record-editor tests. numberedRecord builds a recognisable GameRecord
 * for a given number, and recordBytes takes that struct's raw bytes, so an archive file is simply
 * records laid end to end. EditorFixture writes such a file into a temporary ProgramFolderFixture,
 * points a shown RecordEditor at it, and reaches the editor's widgets by object name. Messages
 * shown through the scripted platform are read back as text and compared with the exact strings
 * defined at the end.
 */
#pragma once

#include "editor/RecordEditor.h"
#include "storage/FieldText.h"

#include "tests/support/ProgramFolderFixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

// A record whose title and code carry its number, so the record on screen shows which it is.
inline brivanto::GameRecord numberedRecord(int n)
{
    using namespace brivanto;
    // Starts value-initialised; only the fields written below carry data.
    GameRecord record{};
    textToField(QStringLiteral("Gioco %1").arg(n), record.name);
    textToField(QStringLiteral("ID-%1").arg(n), record.idCode);
    textToField(QStringLiteral("Strategico"), record.genre);
    textToField(QStringLiteral("Editrice"), record.publisher);
    // The year is "20" followed by 10+n, so record 1 gets "2011" and record 5 gets "2015".
    textToField(QStringLiteral("20%1").arg(10 + n), record.year);
    // Uses a comma as the decimal mark: record 3 is worth "3,50".
    textToField(QStringLiteral("%1,50").arg(n), record.marketValue);
    // Odd-numbered records are for sale and even ones are not, so neighbouring records differ in
    // this flag.
    writeForSale(record, n % 2 == 1);
    return record;
}

inline QByteArray recordBytes(const brivanto::GameRecord& record)
{
    // One record is exactly sizeof(GameRecord) bytes, so record n of a file built this way starts
    // at offset (n-1)*sizeof(GameRecord).
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// A real JPEG of the given size; its pixels vary, so a re-encoded copy never has the same bytes.
inline QByteArray jpegOf(QSize size, int seed = 1, const char* format = "JPEG")
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + seed * 40) & 0xFF, (y * 5 + seed) & 0xFF, ((x ^ y) + seed) & 0xFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saves at quality 85 in the given format; despite the function's name, the format parameter
    // allows other encodings.
    image.save(&buffer, format, 85);
    return bytes;
}

// The record editor in a temporary program folder, open on the archive "Giochi rari".
class EditorFixture
{
public:
    // With records = 0 the archive file still exists, but it is empty.
    explicit EditorFixture(int records = 0, const QString& name = QStringLiteral("Giochi rari"))
        : archiveName(name)
    {
        QByteArray bytes;
        for (int n = 1; n <= records; ++n)
            bytes += recordBytes(numberedRecord(n));
        // The archive file is written before the editor is given its path.
        folder.writeFile(archiveName + ".gdt", bytes);
        editor.setArchive(archivePath(), archiveName);
        editor.show();
    }

    QString archivePath() const { return folder.path(archiveName + ".gdt"); }
    QByteArray archiveBytes() const
    {
        QFile file(archivePath());
        // An unopenable or missing file yields an empty array, the same as an empty archive.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString photoPath(char slot, int position) const
    {
        // For example, archive "Giochi rari", slot 'A' and position 2 give "Foto_Gioco/Giochi
        // rari_Foto_A_2.jpg".
        return folder.path(
            QStringLiteral("Foto_Gioco/%1_Foto_%2_%3.jpg").arg(archiveName).arg(slot).arg(position));
    }
    QByteArray fileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // These helpers reach the editor's widgets by object name, so renaming a widget in the editor
    // breaks them.
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(&editor, name); }
    QString position() const { return child<QLabel>(&editor, "lblPosizione")->text(); }
    void setPosition(const QString& text) { child<QLabel>(&editor, "lblPosizione")->setText(text); }
    void press(const char* button) { click(child(&editor, button)); }
    QStringList messages() const { return folder.platform.messages.texts(); }

    void fillMandatory(const QString& title = QStringLiteral("Scacchi"))
    {
        edit("txtTitolo")->setText(title);
        edit("txtTipologia")->setText(QStringLiteral("SC-1"));
        edit("txtEditore")->setText(QStringLiteral("Classico"));
        edit("txtSerie")->setText(QStringLiteral("Dal Negro"));
        edit("txtAnno")->setText(QStringLiteral("1990"));
    }

    // archiveName is declared before folder and editor, so it is already set when the constructor
    // body uses it. The editor is destroyed before the folder it reads from.
    QString archiveName;
    ProgramFolderFixture folder;
    brivanto::RecordEditor editor;
};

// Compared with shown messages character for character, including this exact order of line-break
// characters.
inline const QString ArchiveAccessError =
    QString::fromUtf8("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                      "possedere i privilegi "
                      "di scrittura nella cartella di installazione del programma.");
inline const QString EmptyArchive = QString::fromUtf8("L'archivio non contiene nessuna scheda.");
inline const QString Appended = QString::fromUtf8("La scheda corrente è stata inserita in archivio.");
inline const QString Overwritten =
    QString::fromUtf8("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
