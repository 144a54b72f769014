#pragma once
// The persistent key-value store of the player's progress and settings: integers, floats and strings by
// key. Reads come from memory. Every write is one committed SQLite transaction, durable (WAL journal,
// synchronous FULL) before it returns; only while another process holds the file's lock does a write
// wait in memory instead (see flushPending), so the game thread never stalls for the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A value as the file holds it: integers at 64 bits and reals as doubles, so nothing is cut on the way in;
// the typed reads decide what fits.
using PrefValue = std::variant<std::int64_t, double, std::string>;

// What an inspection read found: no such key, a value of the asked type that fits, or anything else.
enum class PrefStatus { Absent, Usable, Unusable };

class PrefStore {
public:
    static constexpr const char* fileName = "prefs.sqlite";

    struct Options {
        // How long a write, or a frame's flush, waits for another process holding the lock: well inside
        // a frame. Once the lock is known to be held, writes do not wait at all until the next flush.
        int writeWaitMs = 2;
        // How long opening and closing wait for it, where no frame is waiting.
        int longWaitMs = 2000;
    };

    // Opens or creates the store. Never fails: a file that is not a valid store is moved aside (kept for
    // recovery under a timestamped name) and a fresh store is made; a file that can be read but not
    // written keeps its values for the run; when no file can be used at all the store starts empty. In
    // the last two cases the store lives in memory for this run. Each case is logged once.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, Options options);
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file) { return open(file, Options{}); }
    static std::unique_ptr<PrefStore> inMemory();
    // Tries once more, with the long wait, to commit changes that are still waiting for the lock.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // An absent key, one holding another type, or a value that does not fit the type reads as the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;

    // For callers that must tell an absent key from a stored value they cannot use. `out` changes only
    // when Usable; `stored`, when given, receives the stored value as a short text for a log line (empty
    // when Absent). An int must be an integer in 32-bit range; a float a finite real within float range.
    PrefStatus readInt(std::string_view key, int& out, std::string* stored = nullptr) const;
    PrefStatus readFloat(std::string_view key, float& out, std::string* stored = nullptr) const;
    PrefStatus readString(std::string_view key, std::string& out, std::string* stored = nullptr) const;

    // True once the change is in memory: committed, or waiting for another process to free the lock.
    // False, with a log line, when the file refused the write (a disk error); the old value then stays.
    bool setInt(std::string_view key, int value) { return set(key, std::int64_t{value}); }
    bool setFloat(std::string_view key, float value) { return set(key, double{value}); }
    bool setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // Several changes committed together (a purchase): all of them or none, also when they wait.
    class Batch {
    public:
        void setInt(std::string_view key, int value) { changes_.insert_or_assign(std::string(key), std::int64_t{value}); }
        void setFloat(std::string_view key, float value) { changes_.insert_or_assign(std::string(key), double{value}); }
        void setString(std::string_view key, std::string_view value) {
            changes_.insert_or_assign(std::string(key), std::string(value));
        }
        void deleteKey(std::string_view key) { changes_.insert_or_assign(std::string(key), std::nullopt); }

    private:
        friend class PrefStore;
        // Per key the last change wins; an empty value deletes the key.
        std::map<std::string, std::optional<PrefValue>, std::less<>> changes_;
        bool clearAll_ = false;  // every key deleted before the changes apply
    };
    bool write(const std::function<void(Batch&)>& changes);

    // Commits the changes that wait for the lock, with the short wait; meant to be called once a frame.
    // True when nothing waits any more.
    bool flushPending();
    // Whether changes are in memory that the file does not hold yet.
    bool hasPending() const { return !pending_.changes_.empty() || pending_.clearAll_; }

    // Moves on with every change to the values: what a reader saw stays true while it stands still.
    std::uint64_t revision() const { return revision_; }

    // Every key with its value as stored, sorted by key.
    const std::map<std::string, PrefValue, std::less<>>& entries() const { return values_; }
    // The file behind the store; empty when it lives in memory only.
    const std::filesystem::path& file() const { return file_; }

private:
    PrefStore() = default;
    bool set(std::string_view key, PrefValue value);
    const PrefValue* find(std::string_view key, std::string* stored) const;

    // Writing (PrefStoreWrite.cpp).
    enum class Commit { Done, Held, Failed };
    enum class Saving { Works, Held, Failing };
    bool change(const Batch& next, const std::string& what);
    Commit commit(const Batch& next, int waitMs, std::string& error);
    bool flush(int waitMs);
    int apply(const Batch& changes);  // an SQLite result code
    void applyToMemory(const Batch& changes);
    void note(Saving now, const std::string& error);

    // Opening (PrefStore.cpp).
    enum class OpenResult { Ok, NotAStore, Unusable };
    OpenResult tryOpen(const std::filesystem::path& file, std::string& error);
    void close();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    Options options_;
    std::filesystem::path file_;
    std::map<std::string, PrefValue, std::less<>> values_;
    std::uint64_t revision_ = 0;
    Batch pending_;
    Saving saving_ = Saving::Works;
};

}  // namespace engine
