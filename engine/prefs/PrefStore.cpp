/*
 * Opens the store in stages and answers typed reads from the values loaded into memory. open calls
 * tryOpen, which checks the file, sets durability, creates the table if needed, loads the values,
 * prepares the write statements and probes for write access. A broken file is moved aside and
 * tryOpen runs once more; if that does not help, open falls back to a read-only load or to an
 * empty store. In both fallbacks db_ is null and file_ empty, which marks a store that lives in
 * memory. Reads go through find and never touch the database.
 */
#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefValueText.h"

namespace engine {

namespace fs = std::filesystem;

// The constructor is private, so std::make_unique cannot reach it. With db_ null the destructor
// has nothing to flush.
std::unique_ptr<PrefStore> PrefStore::inMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, Options options) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->options_ = options;
    const std::string notSaved = "; progress will not be saved this run";
    if (!paths::ensureDir(file.parent_path())) {
        log::error("cannot create the folder " + file.parent_path().string() + notSaved);
        return store;
    }
    std::string error;
    OpenResult result = store->tryOpen(file, error);
    if (result == OpenResult::NotAStore) {
        std::string moveError;
        const fs::path kept = preffile::moveAside(file, moveError);
        if (kept.empty()) {
            log::error("the preference store " + file.string() + " is not valid (" + error +
                       ") and cannot be moved aside (" + moveError + ")" + notSaved);
            store->close();
            store->values_.clear();
            return store;
        }
        log::error("the preference store " + file.string() + " is not valid (" + error + "); it was moved to " +
                   kept.string() + " and a fresh store was created");
        // There is one retry only. A second NotAStore skips the read-only attempt below, which is
        // for Unusable, and ends as an empty store.
        result = store->tryOpen(file, error);
    }
    if (result == OpenResult::Ok) return store;
    // tryOpen can fail late, with the connection open and the values loaded, so both are dropped
    // before the fallback.
    store->close();
    store->values_.clear();

    // A store that cannot be written may still be read: the player keeps their progress for the run.
    std::error_code ec;
    std::string readError, note;
    if (result == OpenResult::Unusable && fs::exists(file, ec) &&
        preffile::readOnly(file, store->values_, readError, note) == preffile::Verdict::Ok) {
        log::error("the preference store " + file.string() + " can be read but not written (" + error + ")" +
                   notSaved + (note.empty() ? "" : "; " + note));
        return store;
    }
    store->values_.clear();
    log::error("cannot use the preference store " + file.string() + " (" + error + ")" + notSaved);
    return store;
}

PrefStore::OpenResult PrefStore::tryOpen(const fs::path& file, std::string& error) {
    // Also drops the connection of an earlier attempt, since open may call this twice on one
    // store.
    close();
    values_.clear();
    ++revision_;
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // rc is captured by reference, so the message fits the latest call; with rc at SQLITE_OK the
    // text stands alone.
    auto result = [&](OpenResult r, std::string what) {
        error = std::move(what);
        if (db_ && rc != SQLITE_OK) error += ": " + std::string(sqlite3_errmsg(db_));
        return r;
    };
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot open");
    // SQLite falls back to reading a file it may not write; such a store is read the read-only way.
    if (sqlite3_db_readonly(db_, "main") == 1) return result(OpenResult::Unusable, "the file is read-only");
    sqlite3_busy_timeout(db_, options_.longWaitMs);
    // Plain codes let comparisons such as rc != SQLITE_BUSY match every variant of the error.
    sqlite3_extended_result_codes(db_, 0);

    bool fresh = false;
    // Indexed by Verdict, so the order here must follow that enum: Ok, NotAStore, Unusable.
    static constexpr OpenResult asResult[] = {OpenResult::Ok, OpenResult::NotAStore, OpenResult::Unusable};
    if (const auto v = preffile::inspect(db_, fresh, error); v != preffile::Verdict::Ok)
        return asResult[static_cast<int>(v)];

    // SQLite answers with the mode now in force, so a refusal shows up as another name, not as an
    // error.
    const std::string journal = preffile::pragmaText(db_, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot set the journal");
    if (journal != "wal") log::warning("the preference store cannot use a WAL journal here (" + journal + ")");
    // Setting the level returns no row and leaves rc at SQLITE_DONE, so success is judged by
    // reading it back: 2 is FULL.
    preffile::pragmaText(db_, "PRAGMA synchronous=FULL", rc);
    const std::string sync = preffile::pragmaText(db_, "PRAGMA synchronous", rc);
    if (rc != SQLITE_OK || sync != "2") return result(OpenResult::Unusable, "cannot make writes durable");

    if (fresh) {
        // One transaction creates the table and sets the id, so an interrupted setup cannot leave
        // a table that inspect would take for another program's. `value` has no declared type, so
        // SQLite keeps a real 3.0 a real and readFloat finds a double.
        const std::string setup = "BEGIN IMMEDIATE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                  "PRAGMA application_id=" + std::to_string(preffile::applicationId) +
                                  "; PRAGMA user_version=" + std::to_string(preffile::schemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The message is taken before the rollback, which would replace it.
            const OpenResult r = result(OpenResult::Unusable, "cannot create the store");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    }

    if (const auto v = preffile::load(db_, values_, error); v != preffile::Verdict::Ok)
        return asResult[static_cast<int>(v)];

    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &upsert_, nullptr);
    // Skipped when the first statement failed, so rc keeps that failure.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot prepare writes");
    sqlite3_busy_timeout(db_, options_.writeWaitMs);  // the probe below is as quick as a write
    // Reading can work where writing cannot (journal files of another user); learn it now, not at the
    // first write. A lock held elsewhere says nothing against writing: those writes wait in memory.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    else if (rc != SQLITE_BUSY)
        return result(OpenResult::Unusable, "cannot write");
    // Set last, so a path here means that every stage passed.
    file_ = file;
    return OpenResult::Ok;
}

void PrefStore::close() {
    // Statements go first, because sqlite3_close refuses while one is still open. The pointers are
    // then cleared, so a second close does nothing.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
}

PrefStore::~PrefStore() {
    // This comes before close, which drops the connection and the path named in the log line.
    if (db_ && hasPending()) {
        if (!flush(options_.longWaitMs))
            log::error("preference changes of this run were not saved: " + file_.string() + " is still in use");
    }
    close();
}

const PrefValue* PrefStore::find(std::string_view key, std::string* stored) const {
    const auto it = values_.find(key);
    // Filled before the caller checks the type, so a log line can show a value that does not fit.
    if (stored) *stored = it == values_.end() ? std::string() : describePrefValue(it->second);
    return it == values_.end() ? nullptr : &it->second;
}

PrefStatus PrefStore::readInt(std::string_view key, int& out, std::string* stored) const {
    const PrefValue* v = find(key, stored);
    if (!v) return PrefStatus::Absent;
    const std::int64_t* i = std::get_if<std::int64_t>(v);
    // A stored 3000000000 fits 64 bits but not an int, so it is Unusable, not cut. A real such as
    // 5.0 is refused too.
    if (!i || !std::in_range<int>(*i)) return PrefStatus::Unusable;
    out = static_cast<int>(*i);
    return PrefStatus::Usable;
}

PrefStatus PrefStore::readFloat(std::string_view key, float& out, std::string* stored) const {
    const PrefValue* v = find(key, stored);
    if (!v) return PrefStatus::Absent;
    const double* d = std::get_if<double>(v);
    // The range is checked before the cast, which is undefined for a double beyond float range
    // such as 1e39. A stored integer is refused, even a small one.
    if (!d || !std::isfinite(*d) || std::fabs(*d) > FLT_MAX) return PrefStatus::Unusable;
    out = static_cast<float>(*d);
    return PrefStatus::Usable;
}

PrefStatus PrefStore::readString(std::string_view key, std::string& out, std::string* stored) const {
    const PrefValue* v = find(key, stored);
    if (!v) return PrefStatus::Absent;
    const std::string* s = std::get_if<std::string>(v);
    if (!s) return PrefStatus::Unusable;
    out = *s;
    return PrefStatus::Usable;
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    // The fallback doubles as the output: readInt changes it only for a usable value.
    readInt(key, fallback);
    return fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
    readFloat(key, fallback);
    return fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    std::string out(fallback);
    readString(key, out);
    return out;
}

// Looks at the key alone, so a typed read can still give the fallback when this is true.
bool PrefStore::hasKey(std::string_view key) const { return values_.count(key) > 0; }

}  // namespace engine
