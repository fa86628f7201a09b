#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brivanto {

// The program's words for a change of the store beside the archive that failed: a refusal of the
// store (StoreError, by its reason), a read-only archive, another workstation holding it, any
// other failure of the disk.

// Runs `call` (a change of the store, or a reading of it); on a failure says why over `over` and
// returns false. Nothing escapes it, so a handler can call it from a button.
bool runOnStore(QWidget* over, const std::function<void()>& call);

// What the panel and the loans screen say when the store cannot be changed at all.
QString newerStoreText();
QString unreadableStoreText();

} // namespace brivanto
