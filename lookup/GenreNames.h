#pragma once

#include <QString>

namespace brivanto::lookup {

// A category of the site in Italian where a common translation exists ("Card Game" becomes
// "Gioco di carte"), else as the site writes it.
QString italianGenre(const QString& category);

} // namespace brivanto::lookup
