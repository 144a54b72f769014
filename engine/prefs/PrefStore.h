#pragma once
// The persistent key-value store of the player's progress and settings: integers, floats and strings by
// key. Reads come from memory; every write is one committed SQLite transaction, durable (WAL journal,
// synchronous FULL) before it returns, and the value in memory changes only once the commit succeeded.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
public:
    static constexpr const char* fileName = "prefs.sqlite";

    struct Options {
        int busyTimeoutMs = 5000;  // how long a write waits for another process holding the lock
    };

    // Opens or creates the store. Never fails: a file that is not a valid store is moved aside (kept for
    // recovery under a timestamped name) and a fresh store is made; when no file can be used at all the
    // store lives in memory for this run. Both are logged.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, Options options);
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file) { return open(file, Options{}); }
    static std::unique_ptr<PrefStore> inMemory();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // An absent key, or one holding another type, reads as the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;

    // False, with a log line, when the write could not be committed; the old value then stays.
    bool setInt(std::string_view key, int value) { return set(key, value); }
    bool setFloat(std::string_view key, float value) { return set(key, value); }
    bool setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // Several changes committed together (a purchase): all of them or none.
    class Batch {
    public:
        void setInt(std::string_view key, int value) { ops_.push_back({std::string(key), value, false}); }
        void setFloat(std::string_view key, float value) { ops_.push_back({std::string(key), value, false}); }
        void setString(std::string_view key, std::string_view value) {
            ops_.push_back({std::string(key), std::string(value), false});
        }
        void deleteKey(std::string_view key) { ops_.push_back({std::string(key), 0, true}); }

    private:
        friend class PrefStore;
        struct Op {
            std::string key;
            PrefValue value;
            bool erase;
        };
        std::vector<Op> ops_;
    };
    bool write(const std::function<void(Batch&)>& changes);

    // Every key with its value, sorted by key.
    const std::map<std::string, PrefValue, std::less<>>& entries() const { return values_; }
    // The file behind the store; empty when it lives in memory only.
    const std::filesystem::path& file() const { return file_; }

private:
    PrefStore() = default;
    bool set(std::string_view key, PrefValue value);
    bool apply(const Batch::Op& op);
    bool exec(const char* sql);
    void fail(const std::string& what) const;

    enum class OpenResult { Ok, NotAStore, Unusable };
    OpenResult tryOpen(const std::filesystem::path& file, const Options& options, std::string& error);
    void close();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::filesystem::path file_;
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine
