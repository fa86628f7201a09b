#pragma once

#include "report/Report.h"

#include <QImage>

namespace brivanto {

class RecordOnScreen;

// Fills the card from what the editor shows now, saved or not: the picture, the archive's name,
// then the text of each of the 21 edits (the game's name in the title bar), each trimmed.
void fillCard(report::Report& card, const RecordOnScreen& editor, const QImage& picture);

} // namespace brivanto
