#pragma once
// The SQLite file under the preference store: checking that a file is one of our stores, reading its
// values, opening it read-only, and moving a broken one aside. Used by PrefStore only.
#include <filesystem>
#include <map>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace engine::preffile {

using Values = std::map<std::string, PrefValue, std::less<>>;

enum class Verdict { Ok, NotAStore, Unusable };

// Marks a database as this game's store, so a foreign SQLite file is never taken for one.
inline constexpr int applicationId = 0x56585452;  // "VXTR"
inline constexpr int schemaVersion = 1;

// The single text a statement answers with, or "" with rc set on error.
std::string pragmaText(sqlite3* db, const char* sql, int& rc);

// Whether the open database is intact and ours; `fresh` when it holds no table yet (a new file).
Verdict inspect(sqlite3* db, bool& fresh, std::string& error);
// Every stored value, exactly as the file holds it.
Verdict load(sqlite3* db, Values& out, std::string& error);
// Reads a store that cannot be opened for writing. Without shared memory (a read-only folder) it reads
// the main file alone; a journal left there by a killed run is then named in `note`.
Verdict readOnly(const std::filesystem::path& file, Values& out, std::string& error, std::string& note);

// Moves the store and its journal files aside; returns the new name of the store file, or empty with
// `error` set when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::preffile
