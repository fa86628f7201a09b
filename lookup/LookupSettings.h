#pragma once

#include <QString>

#include <optional>

namespace brivanto::lookup {

// Where the program asks the site, from the program's settings file in the program folder
// (Brivanto.ini, section "BoardGameGeek", key "Indirizzo"), shared by every workstation; the
// site's own address when the file says nothing.
QString apiBaseAddress();
QString programSettingsFile();

// The user's token for the site lives in the user's own configuration folder, in a file only
// that user may read (mode 0600), never in the program folder that other workstations share.
QString tokenFile();
// The saved token, trimmed of blanks and line breaks; empty when there is none.
QString savedToken();
// Saves the trimmed token whole (a temporary file made 0600 before the token is written, then
// renamed); false when it cannot.
bool saveToken(const QString& token);

} // namespace brivanto::lookup
