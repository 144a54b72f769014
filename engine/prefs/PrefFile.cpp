/*
 * Judges, reads and sets aside preference databases, reporting each outcome as a Verdict with a
 * text for the log. inspect must come before load: it settles whether the file is intact and
 * carries the right application id, and whether there is a table to read at all. readOnly runs
 * that pair on a connection of its own, while the other functions that take a database leave
 * opening and closing to the caller. NotAStore condemns the contents, whereas Unusable says only
 * that this attempt failed, and readOnly tries a second way only after the latter.
 */
#include "engine/prefs/PrefFile.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"

namespace engine::preffile {

namespace fs = std::filesystem;

namespace {
// A statement that is finalised however the scope ends.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // When preparing fails, s stays null, and finalising null does nothing.
    Statement(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Only these codes speak about the contents. A lock or a missing permission must not count, or a
// good store would be treated as broken.
bool damaged(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

Verdict verdict(sqlite3* db, int rc, Verdict v, std::string what, std::string& error) {
    error = std::move(what);
    // SQLite's message belongs to the connection's latest call, so this must run before another
    // call or the close replaces it.
    if (rc != SQLITE_OK && rc != SQLITE_DONE) error += ": " + std::string(sqlite3_errmsg(db));
    return v;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// A file name as an SQLite URI path: every byte that could be read as URI syntax is percent-encoded.
std::string uriPath(const fs::path& file) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file:";
    // The bytes must be unsigned, or one above 127 would give a negative index into hex. A '?'
    // (0x3F) becomes %3F; left plain, it would start the query part and cut the path short.
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

Verdict readWith(const std::string& uri, Values& out, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Verdict v = rc == SQLITE_OK ? Verdict::Ok : verdict(db, rc, Verdict::Unusable, "cannot open", error);
    bool fresh = false;
    if (v == Verdict::Ok) v = inspect(db, fresh, error);
    // A fresh file has no prefs table, so loading it would fail; it counts as Ok with nothing
    // read.
    if (v == Verdict::Ok && !fresh) v = load(db, out, error);
    // A failed open can still hand back a handle that must be closed; closing null does nothing.
    sqlite3_close(db);
    return v;
}
}  // namespace

std::string pragmaText(sqlite3* db, const char* sql, int& rc) {
    Statement st(db, sql, rc);
    if (rc != SQLITE_OK) return {};
    rc = sqlite3_step(st.s);
    // With no row rc stays SQLITE_DONE, so a caller that compares with SQLITE_OK sees a missing
    // answer as a failure.
    if (rc != SQLITE_ROW) return {};
    rc = SQLITE_OK;
    const unsigned char* text = sqlite3_column_text(st.s, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

Verdict inspect(sqlite3* db, bool& fresh, std::string& error) {
    int rc = SQLITE_OK;
    const std::string check = pragmaText(db, "PRAGMA quick_check", rc);
    if (damaged(rc)) return verdict(db, rc, Verdict::NotAStore, "not a database", error);
    if (rc != SQLITE_OK) return verdict(db, rc, Verdict::Unusable, "cannot read", error);
    if (check != "ok") return verdict(db, rc, Verdict::NotAStore, "integrity check: " + check, error);

    const std::string appId = pragmaText(db, "PRAGMA application_id", rc);
    const std::string tables = pragmaText(db, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return verdict(db, rc, Verdict::Unusable, "cannot read", error);
    fresh = tables == "0";
    // A new file has no application id yet, so the id is compared only once the schema holds
    // something.
    if (!fresh && appId != std::to_string(applicationId))
        return verdict(db, rc, Verdict::NotAStore, "another program's database", error);
    return Verdict::Ok;
}

Verdict load(sqlite3* db, Values& out, std::string& error) {
    out.clear();
    int rc = SQLITE_OK;
    Statement all(db, "SELECT key, value FROM prefs", rc);
    if (rc != SQLITE_OK) return verdict(db, rc, Verdict::NotAStore, "unexpected layout", error);
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
        if (!k) continue;
        std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(all.s, 0)));
        // The type is asked before the value is fetched, since a fetch may convert it. Null and
        // blob values reach the default case and cost only their own key.
        switch (sqlite3_column_type(all.s, 1)) {
            case SQLITE_INTEGER: out[key] = std::int64_t{sqlite3_column_int64(all.s, 1)}; break;
            case SQLITE_FLOAT: out[key] = sqlite3_column_double(all.s, 1); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1));
                out[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(all.s, 1)));
                break;
            }
            default: log::warning("preference '" + key + "' holds no usable value; ignored");
        }
    }
    // Only SQLITE_DONE means that the last row was reached. After another code `out` may hold part
    // of the values, and the caller must drop them.
    if (rc != SQLITE_DONE) return verdict(db, rc, damaged(rc) ? Verdict::NotAStore : Verdict::Unusable, "cannot read", error);
    return Verdict::Ok;
}

Verdict readOnly(const fs::path& file, Values& out, std::string& error, std::string& note) {
    const Verdict shared = readWith(uriPath(file) + "?mode=ro", out, error);
    if (shared != Verdict::Unusable) return shared;
    // Immutable reads skip the locks and the shared memory that a read-only folder cannot hold.
    std::error_code ec;
    const fs::path journal = file.string() + "-wal";
    // For a missing file file_size returns a huge number and sets ec, so the size alone would
    // report a journal that is not there.
    if (fs::file_size(journal, ec) > 0 && !ec)
        note = "changes of an interrupted run in " + journal.string() + " could not be read";
    return readWith(uriPath(file) + "?immutable=1", out, error);
}

fs::path moveAside(const fs::path& file, std::string& error) {
    const std::string stamp = timestamp();
    fs::path target;
    std::error_code ec;
    // Two moves within one second share a stamp, so the later name gets "-1", then "-2".
    for (int n = 0;; ++n) {
        target = file.string() + ".broken-" + stamp + (n ? "-" + std::to_string(n) : "");
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // SQLite finds the journal by adding the suffix to the store's name, so these take the new
    // name too, keeping committed changes not yet in the main file with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    return target;
}

}  // namespace engine::preffile
