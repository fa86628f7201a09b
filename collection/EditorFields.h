#pragma once

#include "collection/GameFields.h"

#include <QString>

#include <array>

namespace brivanto {

// One of the 21 edits of the record editor: its control, its label, the record field it edits
// and where it sits, as the field's descriptor tells them.
struct EditorField
{
    const char* objectName;  // txtTitolo
    const char16_t* label;   // "Nome del gioco:"
    GameField recordField;   // the field it edits
    int maxLength;           // the field's capacity
    int row;                 // 0-based row of the field panel
    int x, width;            // inside the field panel
    Qt::Alignment alignment; // of the text inside the edit
};

inline constexpr int EditorFieldCount = countFields(hasEdit);

consteval std::array<EditorField, EditorFieldCount> makeEditorFields()
{
    std::array<EditorField, EditorFieldCount> edits{};
    std::size_t next = 0;
    for (const GameFieldDescriptor& d : GameFields) {
        if (hasEdit(d))
            edits[next++] = {
                d.control,  d.edit.label, d.field,      static_cast<int>(Fields[d.field].capacity),
                d.edit.row, d.edit.x,     d.edit.width, d.edit.alignment};
    }
    return edits;
}

// In record order, which is also the tab order and the Enter order.
inline constexpr std::array<EditorField, EditorFieldCount> EditorFields = makeEditorFields();

// The editor keeps its edits, and the screens opened from it their texts, at the position of
// their fields in the record: the edits are the first fields of the record.
consteval bool editorFieldsFollowTheRecord()
{
    for (int i = 0; i < EditorFieldCount; ++i) {
        if (EditorFields[static_cast<std::size_t>(i)].recordField != static_cast<GameField>(i))
            return false;
    }
    return true;
}
static_assert(editorFieldsFollowTheRecord());

// Whether a field has an edit on the record editor, and the position of that edit.
constexpr bool hasEditorField(GameField field)
{
    return hasEdit(fieldDescriptor(field));
}
constexpr int editorIndex(GameField field)
{
    return static_cast<int>(index(field));
}

// The index of the field that Enter leads to: the next one, the last leading back to the first.
constexpr int nextEditorField(int index)
{
    return (index + 1) % EditorFieldCount;
}

} // namespace brivanto
