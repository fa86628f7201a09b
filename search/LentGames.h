#pragma once

#include "storage/GameExtras.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;

namespace brivanto {

// The games lent now, read from the store beside the archive; nothing when the store cannot be
// read, which has then been said to the user over the screen `over`. The record editor hands it to the search, as it hands the lists
// the way to open their statistics (ListStatistics), so that the search reads no store itself.
using ReadLentGames = std::function<std::optional<QList<LentGame>>(QWidget* over)>;

} // namespace brivanto
