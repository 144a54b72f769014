// The preference store: typed values, durability, failures and recovery.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "TraceRecorder.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// Gives each test a folder of its own and captures the log for the whole test, so that messages
// can be checked along with values. Most tests write through a store, then look at the file
// through a second store or a plain SQLite connection.
class PrefStoreTest : public ::testing::Test {
protected:
    PrefStoreTest() {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("vextral-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached its destructor, and a later process may get the same
        // id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Child processes forked by the tests leave through _exit, so they never run this and cannot
    // delete the folder under the parent.
    ~PrefStoreTest() override { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / PrefStore::fileName; }
    std::vector<fs::path> brokenCopies() const {
        std::vector<fs::path> out;
        // rfind with position 0 tests for a prefix. Journals sharing it are left out, so that a
        // store moved aside together with its journal counts once.
        for (const auto& f : fs::directory_iterator(dir_))
            if (f.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0 &&
                f.path().extension() != ".sqlite-wal")
                out.push_back(f.path());
        return out;
    }
    fs::path dir_;
    engine::LogCapture log_;
};

TEST_F(PrefStoreTest, ValuesByTypeWithFallbacksForAbsentKeysAndOtherTypes) {
    auto store = PrefStore::open(file());
    EXPECT_EQ(store->getInt("total_coins"), 0);
    EXPECT_EQ(store->getFloat("music_value"), 0.0f);
    EXPECT_EQ(store->getString("Music"), "");
    // The fallback is only handed back, not stored: the key is still absent on the next line.
    EXPECT_EQ(store->getInt("total_coins", 10), 10);
    EXPECT_FALSE(store->hasKey("total_coins"));

    EXPECT_TRUE(store->setInt("total_coins", 250));
    EXPECT_TRUE(store->setFloat("music_value", 0.1f));
    EXPECT_TRUE(store->setString("Music", "yes"));
    EXPECT_EQ(store->getInt("total_coins", 10), 250);
    EXPECT_EQ(store->getFloat("music_value"), 0.1f);
    EXPECT_EQ(store->getString("Music"), "yes");
    // A key read as another type than it holds reads as the fallback, and still exists.
    EXPECT_EQ(store->getInt("music_value", -1), -1);
    EXPECT_EQ(store->getString("total_coins", "none"), "none");
    EXPECT_TRUE(store->hasKey("music_value"));

    EXPECT_TRUE(store->deleteKey("Music"));
    EXPECT_FALSE(store->hasKey("Music"));
    EXPECT_TRUE(store->deleteAll());
    EXPECT_TRUE(store->entries().empty());
    // Reading absent keys or asking for the wrong type is ordinary use and logs nothing.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PrefStoreTest, ValuesSurviveReopeningExactly) {
    {
        // The inner scope closes the store, so that everything below is read from the file and not
        // from memory.
        auto store = PrefStore::open(file());
        store->setInt("levels_unlocked", 7);
        // Written as a subtraction because 2147483648 does not fit an int and cannot simply be
        // negated. This is the lowest int there is.
        store->setInt("negative", -2147483647 - 1);
        store->setFloat("percentage", 0.25f);
        // Has no exact binary form, so the equality below holds only if the float comes back bit
        // for bit.
        store->setFloat("third", 1.0f / 3.0f);
        // Quotes and SQL in the value would break a statement put together by pasting text. Here
        // they must come back as plain data.
        store->setString("which_country", "Côte d'Ivoire'; DROP TABLE prefs; --");
        store->setString("", "empty key");
        store->setInt("gone", 1);
        store->deleteKey("gone");
    }
    auto store = PrefStore::open(file());
    EXPECT_EQ(store->file(), file());
    EXPECT_EQ(store->getInt("levels_unlocked"), 7);
    EXPECT_EQ(store->getInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store->getFloat("percentage"), 0.25f);
    EXPECT_EQ(store->getFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->getString("which_country"), "Côte d'Ivoire'; DROP TABLE prefs; --");
    EXPECT_EQ(store->getString(""), "empty key");
    EXPECT_FALSE(store->hasKey("gone"));
    // Seven keys were set and one of them deleted again.
    EXPECT_EQ(store->entries().size(), 6u);
}

TEST_F(PrefStoreTest, TheStoreIsDurableAndChecksItself) {
    auto store = PrefStore::open(file());
    store->setInt("x", 1);
    sqlite3* db = nullptr;
    // A second connection while the store is still open: it sees only what has been committed to
    // the file, not what the store holds in memory.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    auto pragma = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        return v;
    };
    // SQLite records WAL mode in the file itself, so this connection can read it although the
    // store was the one to set it.
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(pragma("SELECT value FROM prefs WHERE key = 'x'"), "1");
    sqlite3_close(db);
}

// A second connection to the store's file, as another copy of the game would hold one.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~OtherConnection() { sqlite3_close(db_); }
    // Any result other than SQLITE_OK gives false, a lock held elsewhere included, so callers
    // assert on it wherever the rest of the test depends on the statement.
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The value the file holds for a key, as text; "absent" when it holds none.
    std::string stored(const char* key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        // SQLITE_STATIC makes SQLite use the caller's text without copying it, so the key has to
        // stay valid until the statement is finalized below.
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "absent";
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

// While another process holds the write lock, writes return at once with the change in memory; it is
// committed, latest value per key and batches whole, as soon as the lock is free.
TEST_F(PrefStoreTest, WhileAnotherProcessHoldsTheLockWritesWaitInMemoryAndCommitLater) {
    auto store = PrefStore::open(file());
    store->setInt("total_coins", 100);
    store->setInt("gone", 1);
    store->setInt("kept", 7);
    OtherConnection other(file());
    // IMMEDIATE takes the write lock right away, where a plain BEGIN would wait for the first
    // write. In WAL mode others can still read meanwhile.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));

    // True means the change was taken on, not that it is in the file yet.
    EXPECT_TRUE(store->setInt("total_coins", 5));
    EXPECT_TRUE(store->deleteKey("gone"));
    // Changes total_coins a second time while the 5 from above still waits, so the 0 must win in
    // memory and later in the file.
    EXPECT_TRUE(store->write([](PrefStore::Batch& b) {
        b.setInt("total_coins", 0);
        b.setInt("weapons_unlocked_2", 1);
    }));
    EXPECT_TRUE(store->setString("Music", "no"));
    // Readers see every change at once; the file has none of them yet.
    EXPECT_EQ(store->getInt("total_coins"), 0);
    EXPECT_EQ(store->getInt("weapons_unlocked_2"), 1);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_TRUE(store->hasPending());
    EXPECT_EQ(other.stored("total_coins"), "100");
    EXPECT_EQ(other.stored("gone"), "1");
    // The lock is still held, so nothing can be committed and the changes go on waiting.
    EXPECT_FALSE(store->flushPending());
    // One line in all, although several writes and a flush have met the lock by now. Waiting is
    // not logged as a failure to save.
    EXPECT_EQ(log_.count("another copy of the game may be using " + file().string()), 1u);
    EXPECT_FALSE(log_.contains("cannot save"));

    // Ends the transaction without having changed anything, which releases the lock.
    ASSERT_TRUE(other.exec("ROLLBACK"));
    EXPECT_TRUE(store->flushPending());
    EXPECT_FALSE(store->hasPending());
    EXPECT_EQ(log_.count("works again"), 1u);
    // The batch's 0, not the 5 set before it: only the latest value of a key reaches the file.
    EXPECT_EQ(other.stored("total_coins"), "0");

    auto fresh = PrefStore::open(file());
    EXPECT_EQ(fresh->getInt("total_coins"), 0);
    EXPECT_EQ(fresh->getInt("weapons_unlocked_2"), 1);
    // Written before the lock and untouched since, so committing the waiting changes must leave it
    // alone.
    EXPECT_EQ(fresh->getInt("kept"), 7);
    EXPECT_EQ(fresh->getString("Music"), "no");
    EXPECT_FALSE(fresh->hasKey("gone"));
}

// A later write commits what waited before it, in the same transaction.
TEST_F(PrefStoreTest, TheNextWriteAfterTheLockIsFreedCommitsWhatWaited) {
    auto store = PrefStore::open(file());
    OtherConnection other(file());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    EXPECT_TRUE(store->setInt("total_coins", 5));
    ASSERT_TRUE(other.exec("ROLLBACK"));
    // There is no flushPending() here. This ordinary write has to take the older change along, as
    // the empty queue and both stored values show.
    EXPECT_TRUE(store->setInt("levels_unlocked", 2));
    EXPECT_FALSE(store->hasPending());
    EXPECT_EQ(other.stored("total_coins"), "5");
    EXPECT_EQ(other.stored("levels_unlocked"), "2");
}

// Closing waits longer for the lock than a write does, and says so when even that was not enough.
TEST_F(PrefStoreTest, ClosingCommitsWhatWaitsOrSaysItCouldNot) {
    OtherConnection other(file());
    {
        auto store = PrefStore::open(file());
        store->setInt("old", 1);
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        // The deletion waits in memory like any other change, and the order matters: total_coins
        // is set after it and must survive, while \"old\" must go.
        EXPECT_TRUE(store->deleteAll());
        EXPECT_TRUE(store->setInt("total_coins", 9));
        // The lock is freed while the store is closing, long after a write would have given up.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.exec("ROLLBACK");
        });
        // Blocks while the destructor waits for the lock, which the thread gives back after 200
        // ms.
        store.reset();
        release.join();
    }
    EXPECT_EQ(other.stored("total_coins"), "9");
    EXPECT_EQ(other.stored("old"), "absent");
    EXPECT_FALSE(log_.contains("were not saved"));

    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    PrefStore::Options shortClose;
    // Cuts the wait at closing to 20 ms, so that the store gives up while the lock is still held
    // and the test stays short.
    shortClose.longWaitMs = 20;
    auto store = PrefStore::open(file(), shortClose);
    EXPECT_TRUE(store->setInt("total_coins", 10));
    store.reset();
    EXPECT_TRUE(log_.contains("preference changes of this run were not saved: " + file().string()));
    ASSERT_TRUE(other.exec("ROLLBACK"));
    // The value committed by the first store. The 10 was lost with the second one, which is what
    // the log line announced.
    EXPECT_EQ(other.stored("total_coins"), "9");
}

// A write the file refuses (a trigger stands in for a failing disk) is reported and changes nothing.
TEST_F(PrefStoreTest, AWriteTheFileRefusesIsReportedAndKeepsTheOldValue) {
    auto store = PrefStore::open(file());
    store->setInt("total_coins", 100);
    OtherConnection other(file());
    // The triggers make SQLite fail the statement with an error of its own, as opposed to a busy
    // lock. The store has to tell the two apart: a lock means wait, an error means refuse.
    ASSERT_TRUE(other.exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TRIGGER refuse_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"));

    EXPECT_FALSE(store->setInt("total_coins", 5));
    // The batch fails as a whole: neither the new coins nor the weapon may show up in memory
    // afterwards.
    EXPECT_FALSE(store->write([](PrefStore::Batch& b) {
        b.setInt("total_coins", 0);
        b.setInt("weapons_unlocked_2", 1);
    }));
    EXPECT_FALSE(store->deleteKey("total_coins"));
    EXPECT_FALSE(store->deleteAll());
    EXPECT_EQ(store->getInt("total_coins"), 100);
    EXPECT_FALSE(store->hasKey("weapons_unlocked_2"));
    // A refused change is dropped and not retried later, unlike one that waits for a lock.
    EXPECT_FALSE(store->hasPending());
    EXPECT_TRUE(log_.contains("cannot save preferences: 'total_coins': refused"));
    // A batch is reported in one line that names each key it would have changed.
    EXPECT_TRUE(log_.contains("cannot save preferences: 'total_coins', 'weapons_unlocked_2': refused"));

    ASSERT_TRUE(other.exec("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_delete"));
    // The earlier failures leave the store usable: once the cause is gone, the next write goes
    // through and reaches the file.
    EXPECT_TRUE(store->setInt("total_coins", 6));
    store.reset();
    EXPECT_EQ(PrefStore::open(file())->getInt("total_coins"), 6);
}


// Values another program (or an older build) stored: kept exactly, and read only as what they fit.
TEST_F(PrefStoreTest, TypedReadsRefuseStoredValuesThatDoNotFit) {
    using engine::PrefStatus;
    constexpr PrefStatus absent = PrefStatus::Absent, usable = PrefStatus::Usable, unusable = PrefStatus::Unusable;
    // One row per stored value: for each type, whether a read may use it and what it then yields,
    // and finally the text that readInt reports for what is stored.
    struct Case {
        const char* key;
        const char* literal;  // SQL, as another writer stored it
        PrefStatus asInt;
        int intValue;
        PrefStatus asFloat;
        float floatValue;
        PrefStatus asString;
        const char* stored;
    };
    // The rows sit on the borders. 2147483648 is one above the highest int, while -2147483648
    // still fits. 1e308 fits a double but not a float, and 9e999 overflows to infinity. Whole
    // numbers do not read as floats, nor 6.0 as an int. In the report, text is quoted, control
    // characters and broken bytes are escaped, and long text is cut with its byte count added.
    const std::vector<Case> cases{
        {"loud", "'loud'", unusable, 0, unusable, 0, usable, "'loud'"},
        {"lots", "'lots'", unusable, 0, unusable, 0, usable, "'lots'"},
        {"above_int", "2147483648", unusable, 0, unusable, 0, unusable, "2147483648"},
        {"int_min", "-2147483648", usable, -2147483647 - 1, unusable, 0, unusable, "-2147483648"},
        {"max_int64", "9223372036854775807", unusable, 0, unusable, 0, unusable, "9223372036854775807"},
        {"negative", "-5", usable, -5, unusable, 0, unusable, "-5"},
        {"whole_real", "6.0", unusable, 0, usable, 6.0f, unusable, "6.0"},
        {"float_max", "3.4028234663852886e38", unusable, 0, usable, 3.4028234663852886e38f, unusable, "3.4028234663852886e+38"},
        {"above_float", "1e308", unusable, 0, unusable, 0, unusable, "1e+308"},
        {"infinite", "9e999", unusable, 0, unusable, 0, unusable, "inf"},
        {"minus_infinite", "-9e999", unusable, 0, unusable, 0, unusable, "-inf"},
        // SQLite keeps no NaN: 0.0/0.0 is stored as NULL, which holds no value at all.
        {"not_a_number", "0.0/0.0", absent, 0, absent, 0, absent, ""},
        {"controls", "'a' || char(10) || 'b' || char(1) || '''\\'", unusable, 0, unusable, 0, usable, "'a\\nb\\x01\\'\\\\'"},
        {"broken_utf8", "CAST(x'41ff42c3a9' AS TEXT)", unusable, 0, unusable, 0, usable, "'A\\xffBé'"},
        {"long", "printf('%.45c', 'x')", unusable, 0, unusable, 0, usable,
         "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'... (45 bytes)"},
    };
    // Opened and closed once just to create the file with its table, which the inserts below need.
    PrefStore::open(file()).reset();
    {
        OtherConnection other(file());
        for (const Case& c : cases)
            ASSERT_TRUE(other.exec(("INSERT INTO prefs VALUES('" + std::string(c.key) + "', " + c.literal + ")").c_str()))
                << c.key;
    }
    auto store = PrefStore::open(file());
    for (const Case& c : cases) {
        // Start values that no row stores: a read that is not usable must leave its output exactly
        // as it was.
        int i = 12345;
        float f = 0.5f;
        std::string s = "unchanged", stored = "unset";
        // The report of the stored value is filled in whatever the status, so a caller can say
        // what it found in place of an int.
        EXPECT_EQ(store->readInt(c.key, i, &stored), c.asInt) << c.key;
        EXPECT_EQ(i, c.asInt == usable ? c.intValue : 12345) << c.key;
        EXPECT_EQ(stored, c.stored) << c.key;
        EXPECT_EQ(store->readFloat(c.key, f), c.asFloat) << c.key;
        EXPECT_EQ(f, c.asFloat == usable ? c.floatValue : 0.5f) << c.key;
        EXPECT_EQ(store->readString(c.key, s), c.asString) << c.key;
        // True on both sides or on neither: the string changes exactly when the read is usable.
        EXPECT_EQ(s == "unchanged", c.asString != usable) << c.key;
        // The plain reads give the fallback for everything that is not usable.
        EXPECT_EQ(store->getInt(c.key, 12345), c.asInt == usable ? c.intValue : 12345) << c.key;
        EXPECT_EQ(store->getFloat(c.key, 0.5f), c.asFloat == usable ? c.floatValue : 0.5f) << c.key;
        EXPECT_EQ(store->getString(c.key, "fallback") == "fallback", c.asString != usable) << c.key;
    }
    // Escaping belongs to the report alone. The value itself keeps its newline, control byte,
    // quote and backslash.
    EXPECT_EQ(store->getString("controls"), std::string("a\nb\x01'\\"));
    EXPECT_TRUE(log_.contains("preference 'not_a_number' holds no usable value; ignored"));
    // entries() shows what the file holds, not what a typed read would make of it.
    const auto& all = store->entries();
    // Integers are held in 64 bits here, so values no int can take are still shown in full.
    EXPECT_EQ(all.at("above_int"), engine::PrefValue(std::int64_t{2147483648}));
    EXPECT_EQ(all.at("max_int64"), engine::PrefValue(std::int64_t{9223372036854775807}));
    EXPECT_EQ(all.at("above_float"), engine::PrefValue(1e308));
    EXPECT_EQ(all.at("loud"), engine::PrefValue(std::string("loud")));
}

TEST_F(PrefStoreTest, ABatchCommitsEveryChangeTogether) {
    auto store = PrefStore::open(file());
    store->setInt("total_coins", 500);
    EXPECT_TRUE(store->write([](PrefStore::Batch& b) {
        b.setInt("total_coins", 200);
        b.setInt("weapons_unlocked_3", 1);
        b.setInt("current_weapon", 3);
        // Deleting a key that is not there does not fail the batch.
        b.deleteKey("nothing_there");
    }));
    // Closed first, so the values checked next come from the file.
    store.reset();
    auto reopened = PrefStore::open(file());
    EXPECT_EQ(reopened->getInt("total_coins"), 200);
    EXPECT_EQ(reopened->getInt("weapons_unlocked_3"), 1);
    EXPECT_EQ(reopened->getInt("current_weapon"), 3);
}

// Readers that keep what they read know by the revision whether the values may have changed since.
TEST_F(PrefStoreTest, TheRevisionMovesOnWithEveryChangeAndStandsStillForReads) {
    auto store = PrefStore::open(file());
    std::uint64_t seen = store->revision();
    // Each call compares the revision with the one seen at the call before. exchange() stores the
    // current number in seen and returns the older one, so every check covers just the operations
    // since the last.
    const auto movedOn = [&] {
        const std::uint64_t before = std::exchange(seen, store->revision());
        return before != seen;
    };
    store->setFloat("sound_value", 0.5f);
    EXPECT_TRUE(movedOn()) << "a set";
    EXPECT_FLOAT_EQ(store->getFloat("sound_value"), 0.5f);
    EXPECT_TRUE(store->hasKey("sound_value"));
    // Neither a typed read nor hasKey may move the revision, or readers would throw away copies
    // that are still good.
    EXPECT_FALSE(movedOn()) << "reads";
    store->write([](PrefStore::Batch& b) { b.setString("Music", "yes"); b.setInt("total_coins", 3); });
    EXPECT_TRUE(movedOn()) << "a batch";
    store->deleteKey("Music");
    EXPECT_TRUE(movedOn()) << "a delete";
    store->deleteAll();
    EXPECT_TRUE(movedOn()) << "deleting all";
}

// The trace sees every write that took effect, once and in order: while the lock is held, when the change
// only waits in memory, too; a write the file refused changed nothing and is not traced.
TEST_F(PrefStoreTest, EveryWriteThatTookEffectIsTracedOnceInOrder) {
    auto store = PrefStore::open(file());
    // Made before the first write and alive to the end, so the comparison below covers every write
    // of the test.
    testing_support::TraceRecorder trace;
    store->setInt("total_coins", 5);
    store->setFloat("sound_value", 0.5f);
    store->setString("which_country", "fr");
    // A deletion is traced with the value null even though the key never existed.
    store->deleteKey("never_there");
    store->write([](PrefStore::Batch& b) {
        b.setInt("total_coins", 7);
        b.setInt("total_coins", 8);  // per key the last change wins: one write
        b.deleteKey("which_country");
    });
    {
        OtherConnection other(file());
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        // Traced now, while it only waits in memory. Committing it later must not trace it a
        // second time.
        store->setInt("waiting", 1);
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    // Commits the waiting change and deletes what is left. The trace names each remaining key, in
    // key order; which_country is missing there because the batch had already removed it.
    store->deleteAll();
    {
        OtherConnection other(file());
        // Created only now, so that it refuses nothing but the last write, which must leave no
        // line in the trace.
        ASSERT_TRUE(other.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        EXPECT_FALSE(store->setInt("refused", 1));
    }
    // Compared as a whole, so an extra, missing or misplaced line fails the test.
    EXPECT_EQ(trace.of("pref"), (std::vector<std::string>{
                                    "pref key='total_coins' value=5",
                                    "pref key='sound_value' value=0.500000",
                                    "pref key='which_country' value='fr'",
                                    "pref key='never_there' value=null",
                                    "pref key='total_coins' value=8",
                                    "pref key='which_country' value=null",
                                    "pref key='waiting' value=1",
                                    // Every key there was, deleted.
                                    "pref key='sound_value' value=null",
                                    "pref key='total_coins' value=null",
                                    "pref key='waiting' value=null",
                                }));
}

TEST_F(PrefStoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshOneWorks) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // The first file is no database at all. The second is a sound one that SQLite opens without
    // complaint but that belongs to something else, so the store must recognise it by its contents
    // and keep its data.
    const std::vector<Case> cases{
        {"garbage", [](const fs::path& p) { std::ofstream(p) << std::string(5000, 'x'); }},
        {"another program's database",
         [](const fs::path& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file());
        // Taken before opening, to prove at the end that the file moved aside is the original,
        // with nothing written to it.
        const auto originalSize = fs::file_size(file());
        log_.clear();
        auto store = PrefStore::open(file());
        EXPECT_TRUE(log_.contains("is not valid")) << c.what;
        // A store living in memory has an empty path, so this shows that the replacement is a real
        // file.
        EXPECT_FALSE(store->file().empty()) << c.what;
        EXPECT_TRUE(store->setInt("total_coins", 10)) << c.what;
        store.reset();
        EXPECT_EQ(PrefStore::open(file())->getInt("total_coins"), 10) << c.what;
        const auto kept = brokenCopies();
        // Must stop the test when it fails, since the next line takes the first element.
        ASSERT_EQ(kept.size(), 1u) << c.what;
        EXPECT_EQ(fs::file_size(kept.front()), originalSize) << c.what;
    }
}

// Runs `body` in a child process and returns what it answered. With `asPlayer` the child gives up root
// first, so file modes bind as they do for a player (root writes through them); `fileSizeLimit` makes
// the kernel refuse to grow any file past that size, as a full disk does, for root too.
std::string inChild(const std::function<std::string()>& body, bool asPlayer, long fileSizeLimit = -1) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        std::string answer;
        // Groups and group id go first: once the user id is given up, the process no longer has
        // the right to change them. A test not started as root is already an ordinary user and
        // skips this.
        if (asPlayer && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            answer = "cannot leave root";
        if (fileSizeLimit >= 0) {
            // By default this signal kills a process that writes past the limit. Ignored, it lets
            // the write fail with an error that the store can handle.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) answer = "cannot limit file sizes";
        }
        // Runs only when the setup worked. Otherwise the reason becomes the answer and shows up in
        // the parent's failed check.
        if (answer.empty()) answer = body();
        const bool sent = ::write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        // Leaves without running destructors or the rest of gtest, both of which belong to the
        // parent; the fixture's destructor would delete the folder.
        _exit(sent ? 0 : 1);
    }
    // As long as the parent holds a write end open, the read loop below never meets the end of the
    // pipe.
    close(fds[1]);
    std::string answer;
    char buf[512];
    // Reads to the end before waiting for the child. The other way round, an answer larger than
    // the pipe's buffer would leave both processes waiting for each other.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Collects the finished child. The result is carried by the answer, which stays empty if the
    // child ends before sending one.
    waitpid(child, &status, 0);
    return answer;
}

// A store that can be read but not written keeps the player's progress for the run, in memory.
TEST_F(PrefStoreTest, AStoreThatCannotBeWrittenIsReadAndLivesInMemory) {
    struct Case {
        const char* what;
        fs::perms fileMode, folderMode;
        bool asPlayer;
        long fileSizeLimit;
        bool interrupted;    // the run that wrote the values was killed, leaving its journal
        bool sharedMemoryLost;
        const char* reason;  // in the log line
        const char* read;    // levels and coins as the run sees them
    };
    const auto all = fs::perms::all;
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs the execute bits for the files in it to be reached. Without the write bits no
    // file can be created or removed there.
    const auto enterable = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Where the values can be read, 5 and 777 are expected. In the row without shared memory they
    // exist only in the journal, so the run sees the fallbacks 1 and 10. A size limit of 0 keeps
    // any file from growing, so modes play no part in the last row.
    const std::vector<Case> cases{
        {"read-only file", readable, all, true, -1, false, false, "the file is read-only", "5 777"},
        {"read-only folder", all, enterable, true, -1, false, false, "readonly database", "5 777"},
        {"read-only folder after a killed run", all, enterable, true, -1, true, false, "readonly database", "5 777"},
        // Without shared memory the journal cannot be read: what the file itself holds is used, and the
        // line says what is missing.
        {"read-only folder after a killed run, without shared memory", all, enterable, true, -1, true, true,
         "prefs.sqlite-wal could not be read", "1 10"},
        {"no room for the shared memory", all, all, false, 0, false, false, "disk I/O error", "5 777"},
    };
    for (const Case& c : cases) {
        // The case before may have left the folder read-only, and then its contents could not be
        // removed.
        fs::permissions(dir_, all);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const auto progress = [&] {
            auto store = PrefStore::open(file());
            store->setInt("levels_unlocked", 5);
            store->setInt("total_coins", 777);
            // Ends the process without closing the store, so the values stay in the journal and
            // are not moved into the main file.
            if (c.interrupted) _exit(0);
            return std::string();
        };
        // Needs a process of its own because the lambda ends by exiting, which would otherwise end
        // the test run.
        if (c.interrupted)
            inChild(progress, false);
        else
            progress();
        // Makes sure that the case is set up as meant: an orderly close removes the journal, a
        // killed run leaves it behind.
        ASSERT_EQ(fs::exists(dir_ / "prefs.sqlite-wal"), c.interrupted) << c.what;
        if (c.sharedMemoryLost) fs::remove(dir_ / "prefs.sqlite-shm");
        fs::permissions(file(), c.fileMode);
        fs::permissions(dir_, c.folderMode);
        const std::string answer = inChild(
            [&] {
                // The child has its own copy of memory, so lines it logs never reach the parent's
                // capture. They have to travel back inside the answer.
                engine::LogCapture log;
                auto store = PrefStore::open(file());
                const int levels = store->getInt("levels_unlocked", 1), coins = store->getInt("total_coins", 10);
                // Reported as successful although nothing reaches the file: the change counts for
                // this run.
                const bool wrote = store->setInt("total_coins", 700);
                std::string line;
                for (const auto& l : log.lines()) line += l.text + "\n";
                return std::to_string(levels) + " " + std::to_string(coins) + " " + std::to_string(wrote) + " " +
                       std::to_string(store->getInt("total_coins")) + " " + std::to_string(store->file().empty()) +
                       "\n" + line;
            },
            c.asPlayer, c.fileSizeLimit);
        const std::string line = "the preference store " + file().string() + " can be read but not written (";
        // The first line holds levels, coins, the write's result, the coins read again and whether
        // the path is empty. \"5 777 1 700 1\" is thus an accepted write in a store that lives in
        // memory.
        EXPECT_EQ(answer.substr(0, answer.find('\n')), c.read + std::string(" 1 700 1")) << c.what << ": " << answer;
        EXPECT_NE(answer.find(line), std::string::npos) << c.what << ": " << answer;
        EXPECT_NE(answer.find(c.reason), std::string::npos) << c.what << ": " << answer;
        EXPECT_NE(answer.find("progress will not be saved this run"), std::string::npos) << c.what;
        // One line break ends the row of values and one ends the log line, so a second message
        // would make three.
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 2) << c.what << ": one line in the log\n" << answer;
        // Gives the write permission back for the reopening that follows, and for the fixture,
        // which removes the folder at the end.
        fs::permissions(dir_, all);
        // Nothing was written: the next run that may write finds everything (the journal included).
        EXPECT_EQ(PrefStore::open(file())->getInt("total_coins"), 777) << c.what;
    }
}

// A broken store in a folder the player may not change is left where it is, and the line says so.
TEST_F(PrefStoreTest, ABrokenStoreThatCannotBeMovedAsideIsLeftAsItIs) {
    std::ofstream(file()) << std::string(5000, 'x');
    // The file may be written by anyone. What prevents moving it is the folder's mode, because
    // renaming changes the folder and not the file.
    fs::permissions(file(), fs::perms::all);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const std::string answer = inChild(
        [&] {
            engine::LogCapture log;
            auto store = PrefStore::open(file());
            const bool wrote = store->setInt("total_coins", 3);
            // Result and value are joined without a gap, so \"13 \" means that the write was
            // accepted and 3 was read back. The first log line follows.
            return std::to_string(wrote) + std::to_string(store->getInt("total_coins")) + " " +
                   (log.lines().empty() ? "" : log.lines().front().text);
        },
        true);
    fs::permissions(dir_, fs::perms::all);
    EXPECT_EQ(answer.substr(0, 3), "13 ") << answer;
    EXPECT_NE(answer.find("is not valid (not a database"), std::string::npos) << answer;
    EXPECT_NE(answer.find("cannot be moved aside (Permission denied)"), std::string::npos) << answer;
    // The line must not claim a move that did not happen.
    EXPECT_EQ(answer.find("moved to"), std::string::npos) << answer;
    EXPECT_EQ(fs::file_size(file()), 5000u);
    EXPECT_TRUE(brokenCopies().empty());
}

TEST_F(PrefStoreTest, WithNoUsableFolderTheStoreLivesInMemory) {
    // An ordinary file stands where the folder should be, so the folder cannot be created whatever
    // rights the user has.
    std::ofstream(dir_ / "not_a_folder") << "x";
    auto store = PrefStore::open(dir_ / "not_a_folder" / PrefStore::fileName);
    EXPECT_TRUE(log_.contains("progress will not be saved this run"));
    EXPECT_TRUE(store->file().empty());
    EXPECT_TRUE(store->setInt("total_coins", 3));
    EXPECT_EQ(store->getInt("total_coins"), 3);
}

TEST(PathsTest, DataAndStateFoldersFollowXdgRules) {
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // below.
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", "/home/player", 1);
    struct Case {
        const char* value;  // nullptr: unset
        const char* expected;
    };
    // An empty or relative value counts as unset and leads to the default under HOME. Only an
    // absolute path is used.
    for (const Case& c : {Case{nullptr, "/home/player/.local/share/vextral"}, Case{"", "/home/player/.local/share/vextral"},
                          Case{"relative/dir", "/home/player/.local/share/vextral"}, Case{"/data", "/data/vextral"}}) {
        if (c.value)
            setenv("XDG_DATA_HOME", c.value, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(engine::paths::userDataDir(), fs::path(c.expected)) << (c.value ? c.value : "unset");
    }
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_STATE_HOME", "/state", 1);
    EXPECT_EQ(engine::paths::userStateDir(), fs::path("/state/vextral"));
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(engine::paths::userStateDir(), fs::path("/home/player/.local/state/vextral"));
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

// A child process writes in a loop and reports each acknowledged write; it is killed at a random moment.
// Every acknowledged write must be there afterwards, and the store must open cleanly.
TEST_F(PrefStoreTest, EveryAcknowledgedWriteSurvivesAKilledProcess) {
    // Seeded from the clock, so each run kills the writer at other moments and covers more of them
    // over time.
    engine::Pcg32 rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block by itself: it writes until it is killed, or exits with
        // a code of its own when a write or its report fails.
        if (child == 0) {
            close(fds[0]);
            auto store = PrefStore::open(file());
            for (int i = 1;; ++i) {
                // Forty keys are reused in turn with an ever larger number, so a key's value can
                // only grow. Key_1, for example, gets 1, then 41, then 81.
                const std::string key = "key_" + std::to_string(i % 40);
                // Every third write is a batch of two changes, so that the kill can also fall into
                // one of those.
                const bool ok = i % 3 == 0 ? store->write([&](PrefStore::Batch& b) {
                    b.setInt(key, i);
                    b.setString("last_batch", std::to_string(i));
                })
                                           : store->setInt(key, i);
                if (!ok) _exit(3);
                const std::string ack = key + " " + std::to_string(i) + "\n";
                // Sent only after the store has confirmed the write. This order is what makes a
                // received line a promise the parent can check.
                if (::write(fds[1], ack.data(), ack.size()) < 0) _exit(4);
            }
        }
        // With the parent's copy closed, the child holds the only write end, so reading ends once
        // it is dead.
        close(fds[1]);
        FILE* acks = fdopen(fds[0], "r");
        const int killAfter = 20 + static_cast<int>(rng.below(300));
        std::map<std::string, int> acknowledged;
        char key[64];
        int value = 0, seen = 0;
        // The width of 63 leaves room in the buffer for the closing zero. A later line for the
        // same key replaces the older value.
        while (seen < killAfter && std::fscanf(acks, "%63s %d", key, &value) == 2) {
            acknowledged[key] = value;
            ++seen;
        }
        // A short random delay lets the kill fall anywhere within a write, not just right after an
        // acknowledgement.
        std::this_thread::sleep_for(std::chrono::microseconds(rng.below(3000)));
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe were also committed before they were sent.
        while (std::fscanf(acks, "%63s %d", key, &value) == 2) acknowledged[key] = value;
        fclose(acks);
        int status = 0;
        waitpid(child, &status, 0);
        // Ending by a signal is the expected way. An exit code would mean that the child gave up
        // before it was killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        // Fewer lines would mean that the pipe ended early, and the round would have tested less
        // than intended.
        ASSERT_EQ(seen, killAfter);

        log_.clear();
        auto store = PrefStore::open(file());
        // Recovering the journal of a killed process is normal work and must not produce a
        // message.
        EXPECT_TRUE(log_.lines().empty()) << log_.lines().front().text;
        EXPECT_FALSE(store->file().empty());
        for (const auto& [k, v] : acknowledged) {
            ASSERT_TRUE(store->hasKey(k)) << k;
            // A later write may have committed without its acknowledgement reaching us.
            EXPECT_GE(store->getInt(k), v) << k;
        }
        // The file was recovered in place and not mistaken for a damaged one.
        EXPECT_TRUE(brokenCopies().empty());
    }
}

}  // namespace
