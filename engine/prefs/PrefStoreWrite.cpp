// Writing the store: every change commits at once when it can; while another process holds the lock it
// waits in memory and commits with the next write, the next flush, or at close.
#include <sqlite3.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

namespace {
bool held(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }
}  // namespace

bool PrefStore::set(std::string_view key, PrefValue value) {
    Batch next;
    next.changes_.emplace(std::string(key), std::move(value));
    return change(next, "'" + std::string(key) + "'");
}

bool PrefStore::deleteKey(std::string_view key) {
    Batch next;
    next.deleteKey(key);
    return change(next, "deleting '" + std::string(key) + "'");
}

bool PrefStore::deleteAll() {
    Batch next;
    next.clearAll_ = true;
    return change(next, "deleting every key");
}

bool PrefStore::write(const std::function<void(Batch&)>& changes) {
    Batch next;
    changes(next);
    if (next.changes_.empty()) return true;
    std::string what;
    for (const auto& [key, value] : next.changes_) what += (what.empty() ? "'" : ", '") + key + "'";
    return change(next, what);
}

bool PrefStore::flushPending() { return flush(options_.writeWaitMs); }

bool PrefStore::flush(int waitMs) {
    if (!db_ || !hasPending()) return true;
    std::string error;
    const Commit result = commit(Batch{}, waitMs, error);
    if (result == Commit::Done) pending_ = Batch{};
    note(result == Commit::Done ? Saving::Works : result == Commit::Held ? Saving::Held : Saving::Failing, error);
    return result == Commit::Done;
}

// The one path of every write: the new changes commit together with those already waiting, so per key the
// latest value wins and a batch is never split.
bool PrefStore::change(const Batch& next, const std::string& what) {
    if (!db_) {
        applyToMemory(next);
        return true;
    }
    // While the lock is known to be held a write only glances at it: the frame's flush does the waiting,
    // so many writes in one frame cost one wait.
    std::string error;
    switch (commit(next, saving_ == Saving::Held ? 0 : options_.writeWaitMs, error)) {
        case Commit::Done:
            pending_ = Batch{};
            note(Saving::Works, error);
            break;
        case Commit::Held:
            if (next.clearAll_) pending_ = Batch{};
            pending_.clearAll_ = pending_.clearAll_ || next.clearAll_;
            for (const auto& [key, value] : next.changes_) pending_.changes_.insert_or_assign(key, value);
            note(Saving::Held, error);
            break;
        case Commit::Failed:
            // Reported here, where the caller learns of it, rather than as a change of state.
            log::error("cannot save preferences: " + what + ": " + error);
            return false;
    }
    applyToMemory(next);
    return true;
}

PrefStore::Commit PrefStore::commit(const Batch& next, int waitMs, std::string& error) {
    sqlite3_busy_timeout(db_, waitMs);
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = apply(pending_);
        if (rc == SQLITE_OK) rc = apply(next);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) return Commit::Done;
    error = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return held(rc) ? Commit::Held : Commit::Failed;
}

// Runs the changes against the database inside the open transaction; stops at the first that fails.
int PrefStore::apply(const Batch& changes) {
    if (changes.clearAll_)
        if (const int rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    struct Bind {
        sqlite3_stmt* st;
        int operator()(std::int64_t i) const { return sqlite3_bind_int64(st, 2, i); }
        int operator()(double d) const { return sqlite3_bind_double(st, 2, d); }
        int operator()(const std::string& s) const {
            return sqlite3_bind_text64(st, 2, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    };
    for (const auto& [key, value] : changes.changes_) {
        sqlite3_stmt* st = value ? upsert_ : erase_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (value) std::visit(Bind{st}, *value);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

// Where every write takes effect, committed or waiting, so the trace sees each change once and in order.
void PrefStore::applyToMemory(const Batch& changes) {
    ++revision_;
    if (changes.clearAll_) {
        if (trace::isOpen())
            for (const auto& entry : values_) trace::event("pref", {{"key", entry.first}, {"value", nullptr}});
        values_.clear();
    }
    for (const auto& [key, value] : changes.changes_) {
        if (value) {
            std::visit([&](const auto& v) { trace::event("pref", {{"key", key}, {"value", v}}); }, *value);
            values_.insert_or_assign(key, *value);
        } else {
            trace::event("pref", {{"key", key}, {"value", nullptr}});
            if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
        }
    }
}

// One line when saving stops or starts working again, never one per write or per frame.
void PrefStore::note(Saving now, const std::string& error) {
    if (now == saving_) return;
    const Saving before = std::exchange(saving_, now);
    const std::string& file = file_.string();
    switch (now) {
        case Saving::Held:
            log::warning("another copy of the game may be using " + file +
                         "; changes are kept and saved as soon as it is free");
            break;
        case Saving::Failing: log::error("cannot save preferences to " + file + ": " + error); break;
        case Saving::Works:
            if (before != Saving::Works) log::info("saving preferences to " + file + " works again");
            break;
    }
}

}  // namespace engine
