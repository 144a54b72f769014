#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Marks a database as this game's store, so a foreign SQLite file is never taken for one.
constexpr int applicationId = 0x56585452;  // "VXTR"
constexpr int schemaVersion = 1;

// A statement that is finalised however the scope ends.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// The single text a pragma answers with, or "" on error.
std::string pragmaText(sqlite3* db, const char* sql, int& rc) {
    Statement st(db, sql, rc);
    if (rc != SQLITE_OK) return {};
    rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) return {};
    rc = SQLITE_OK;
    const unsigned char* text = sqlite3_column_text(st.s, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool damaged(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// Moves the store and its journal files aside; returns the new name of the store file.
fs::path moveAside(const fs::path& file) {
    const std::string stamp = timestamp();
    fs::path target;
    std::error_code ec;
    for (int n = 0;; ++n) {
        target = file.string() + ".broken-" + stamp + (n ? "-" + std::to_string(n) : "");
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(file, target, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    return target;
}
}  // namespace

std::unique_ptr<PrefStore> PrefStore::inMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, Options options) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    if (!paths::ensureDir(file.parent_path())) {
        log::error("cannot create the folder " + file.parent_path().string() + "; progress will not be saved this run");
        return store;
    }
    std::string error;
    OpenResult result = store->tryOpen(file, options, error);
    if (result == OpenResult::NotAStore) {
        const fs::path kept = moveAside(file);
        log::error("the preference store " + file.string() + " is not valid (" + error + "); it was moved to " +
                   kept.string() + " and a fresh store was created");
        result = store->tryOpen(file, options, error);
    }
    if (result != OpenResult::Ok) {
        log::error("cannot use the preference store " + file.string() + " (" + error +
                   "); progress will not be saved this run");
        store->close();
        store->values_.clear();
    }
    return store;
}

PrefStore::OpenResult PrefStore::tryOpen(const fs::path& file, const Options& options, std::string& error) {
    close();
    values_.clear();
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto result = [&](OpenResult r, std::string what) {
        error = std::move(what);
        if (db_ && rc != SQLITE_OK) error += ": " + std::string(sqlite3_errmsg(db_));
        return r;
    };
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot open");
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    sqlite3_extended_result_codes(db_, 0);

    const std::string check = pragmaText(db_, "PRAGMA quick_check", rc);
    if (damaged(rc)) return result(OpenResult::NotAStore, "not a database");
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot read");
    if (check != "ok") return result(OpenResult::NotAStore, "integrity check: " + check);

    const std::string appId = pragmaText(db_, "PRAGMA application_id", rc);
    const std::string tables = pragmaText(db_, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot read");
    const bool fresh = tables == "0";
    if (!fresh && appId != std::to_string(applicationId))
        return result(OpenResult::NotAStore, "another program's database");

    const std::string journal = pragmaText(db_, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot set the journal");
    if (journal != "wal") log::warning("the preference store cannot use a WAL journal here (" + journal + ")");
    pragmaText(db_, "PRAGMA synchronous=FULL", rc);
    const std::string sync = pragmaText(db_, "PRAGMA synchronous", rc);
    if (rc != SQLITE_OK || sync != "2") return result(OpenResult::Unusable, "cannot make writes durable");

    if (fresh) {
        const std::string setup = "BEGIN IMMEDIATE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                  "PRAGMA application_id=" + std::to_string(applicationId) +
                                  "; PRAGMA user_version=" + std::to_string(schemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return result(OpenResult::Unusable, "cannot create the store");
        }
    }

    {
        Statement all(db_, "SELECT key, value FROM prefs", rc);
        if (rc != SQLITE_OK) return result(OpenResult::NotAStore, "unexpected layout");
        while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
            if (!k) continue;
            switch (sqlite3_column_type(all.s, 1)) {
                case SQLITE_INTEGER: values_[k] = static_cast<int>(sqlite3_column_int64(all.s, 1)); break;
                case SQLITE_FLOAT: values_[k] = static_cast<float>(sqlite3_column_double(all.s, 1)); break;
                case SQLITE_TEXT: values_[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1))); break;
                default: log::warning("preference '" + std::string(k) + "' holds no usable value; ignored");
            }
        }
        if (rc != SQLITE_DONE) return result(damaged(rc) ? OpenResult::NotAStore : OpenResult::Unusable, "cannot read");
    }

    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) return result(OpenResult::Unusable, "cannot prepare writes");
    file_ = file;
    return OpenResult::Ok;
}

void PrefStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
}

PrefStore::~PrefStore() { close(); }

int PrefStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PrefStore::hasKey(std::string_view key) const { return values_.count(key) > 0; }

void PrefStore::fail(const std::string& what) const {
    log::error("cannot save preferences: " + what + (db_ ? ": " + std::string(sqlite3_errmsg(db_)) : ""));
}

bool PrefStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs one change against the database (inside whatever transaction is open).
bool PrefStore::apply(const Batch::Op& op) {
    sqlite3_stmt* st = op.erase ? erase_ : upsert_;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
    if (!op.erase) {
        if (const int* i = std::get_if<int>(&op.value))
            sqlite3_bind_int64(st, 2, *i);
        else if (const float* f = std::get_if<float>(&op.value))
            sqlite3_bind_double(st, 2, *f);
        else {
            const auto& s = std::get<std::string>(op.value);
            sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

bool PrefStore::set(std::string_view key, PrefValue value) {
    Batch::Op op{std::string(key), std::move(value), false};
    if (db_ && !apply(op)) {
        fail("'" + op.key + "'");
        return false;
    }
    values_.insert_or_assign(std::move(op.key), std::move(op.value));
    return true;
}

bool PrefStore::deleteKey(std::string_view key) {
    Batch::Op op{std::string(key), 0, true};
    if (db_ && !apply(op)) {
        fail("deleting '" + op.key + "'");
        return false;
    }
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return true;
}

bool PrefStore::deleteAll() {
    if (db_ && !exec("DELETE FROM prefs")) {
        fail("deleting every key");
        return false;
    }
    values_.clear();
    return true;
}

bool PrefStore::write(const std::function<void(Batch&)>& changes) {
    Batch batch;
    changes(batch);
    if (batch.ops_.empty()) return true;
    if (db_) {
        if (!exec("BEGIN IMMEDIATE")) {
            fail("starting a transaction");
            return false;
        }
        for (const auto& op : batch.ops_)
            if (!apply(op)) {
                fail("'" + op.key + "'");
                exec("ROLLBACK");
                return false;
            }
        if (!exec("COMMIT")) {
            fail("committing");
            exec("ROLLBACK");
            return false;
        }
    }
    for (auto& op : batch.ops_) {
        if (op.erase) {
            if (auto it = values_.find(op.key); it != values_.end()) values_.erase(it);
        } else {
            values_.insert_or_assign(op.key, op.value);
        }
    }
    return true;
}

}  // namespace engine
