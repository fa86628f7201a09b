#pragma once

#include "collection/EditorKeys.h"

#include <array>

namespace brivanto {

class PhotoSlot;
class RecordEditor;

// One command of the record editor: its toolbar button (object name, picture, the hint that the
// status line shows and a screen reader reads as the button's name), the group of the toolbar it
// stands in, and what it does. A command's key, where it has one, is in EditorKeys under the same
// action, so that the guide and the help list the keys without knowing the editor.
struct EditorCommand
{
    EditorAction action;
    int group; // the toolbar's groups, from the left; the last stands at the right end
    const char* objectName;
    const char* picture;
    const char16_t* hint;
    void (*run)(RecordEditor& editor);
};

inline constexpr int EditorCommandCount = static_cast<int>(EditorAction::Exit) + 1;
inline constexpr int EditorToolbarGroups = 6;

// Every command, in toolbar order: the editor builds its buttons and keys from this table alone,
// and the features it opens are reached only through here.
const std::array<EditorCommand, EditorCommandCount>& editorCommands();
const EditorCommand& editorCommand(EditorAction action);

// The capture screen for one photo slot of the editor: its button sits on the slot, not on the toolbar.
void capturePhoto(RecordEditor& editor, const PhotoSlot& slot);

} // namespace brivanto
