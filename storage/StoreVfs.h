#pragma once

// The way the store's database reaches its files. SQLite's own file layer locks the file and
// writes through the system directly; this one:
//  - takes no lock at all: the store is only ever opened under the archive's own lock and lock
//    file, which every workstation sees, while a share's byte-range locks may not reach the others;
//  - makes every change through platform::fileCalls(), so the power-cut tests see the store's
//    writes and syncs as they see the archive's;
//  - syncs the folder when a file it created is first synced, and when a journal is removed with
//    a sync asked for, so that a new name (the store itself, its journal) and a removed one survive
//    a power cut.
// Temporary files are never made (the store is opened with temp_store=MEMORY).

namespace brivanto {

// The name under which it is registered; registers it on first use.
const char* storeVfsName();

} // namespace brivanto
