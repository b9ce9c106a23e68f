#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <map>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/SqliteFile.h"

namespace engine {

namespace {

using Value = std::variant<int, std::string>;

// One row per key; exactly one of the two value columns is set, which is how a key holds one
// kind at a time.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value,"
    " text_value = excluded.text_value";

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// How an attempt to open the file ended.
enum class Opened { Ok, Damaged, Unavailable };

}  // namespace

struct PreferenceStore::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;   // what readers see: saved values plus pending writes
    std::map<std::string, Value> pending;  // written since the last successful save
    std::unique_ptr<Statement> upsert;     // prepared at the first save of a connection
    bool writeAhead = false;               // the connection saves through a write-ahead log

    explicit Impl(std::filesystem::path f) : file(std::move(f)) { Open(); }
    ~Impl() { Close(); }

    // The write-ahead log goes back into the file with the connection, so the folder holds
    // one plain database file at rest, as other processes and older copies expect.
    void Close() {
        upsert.reset();
        if (db && writeAhead)
            Exec(db, "PRAGMA journal_mode = DELETE");
        if (db)
            sqlite3_close(db);
        db = nullptr;
        writeAhead = false;
    }

    // At start: the file's values, a fresh file in place of a damaged one (with what could
    // still be read from it), or, while the file is busy, locked, full or unreadable, an empty
    // store in memory that tries the file again at the next save.
    void Open() {
        std::error_code ec;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ec);
        std::string why;
        const Opened opened = TryOpen(values, why);
        if (opened == Opened::Unavailable) {
            values.clear();
            Log::Error("PreferenceStore: cannot use " + file.string() + " now (" + why +
                       "); the file is kept, preferences are kept in memory and written at "
                       "the next save");
        } else if (opened == Opened::Damaged && StartAnew(why) && !values.empty()) {
            pending = values;
            int code = SQLITE_OK;
            if (!Write(why, code))
                Log::Error("PreferenceStore: save failed: " + why);
        }
    }

    // Sets the damaged file aside and opens a fresh one in its place.
    // What was read from it stays in `values`.
    bool StartAnew(const std::string& why) {
        Close();
        std::error_code ec;
        const auto aside = sqlitefile::SetAside(file, ec);
        if (aside.empty()) {
            Log::Error("PreferenceStore: " + file.string() + " is damaged (" + why +
                       ") and could not be moved aside (" + ec.message() +
                       "); preferences are kept in memory only");
            return false;
        }
        std::map<std::string, Value> none;
        std::string freshWhy;
        if (TryOpen(none, freshWhy) != Opened::Ok) {
            Close();
            Log::Error("PreferenceStore: " + file.string() + " is damaged (" + why +
                       "); kept it as " + aside.string() + " but cannot create a new one (" +
                       freshWhy + "); preferences are kept in memory only");
            return false;
        }
        Log::Error("PreferenceStore: " + file.string() + " is damaged (" + why + "); kept it as " +
                   aside.string() + " and started a new file " +
                   (values.empty() ? std::string("with empty preferences")
                                   : "with the " + std::to_string(values.size()) +
                                         " preferences still known"));
        return true;
    }

    // Opens the file, checks it whole and loads every value into `loaded`; on failure `why`
    // says what went wrong and the connection is closed.
    Opened TryOpen(std::map<std::string, Value>& loaded, std::string& why) {
        const Opened result = TryOpenOrLeaveOpen(loaded, why);
        if (result != Opened::Ok)
            Close();
        return result;
    }

    Opened Failed(std::string& why, int code) {
        why = DbError(db);
        return sqlitefile::IsDamage(code) ? Opened::Damaged : Opened::Unavailable;
    }

    Opened TryOpenOrLeaveOpen(std::map<std::string, Value>& loaded, std::string& why) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            return Failed(why, sqlite3_extended_errcode(db));
        }
        sqlite3_busy_timeout(db, 2000);
        // The file is tiny, so the full check is cheap; the quick one misses damaged indexes,
        // which make saves fail later or update the wrong row.
        if (const int rc = sqlitefile::CheckIntegrity(db, why); rc != SQLITE_OK) {
            if (!sqlitefile::IsDamage(rc))
                return Opened::Unavailable;
            // Whatever rows can still be read are kept for the fresh file.
            std::string ignored;
            Load(loaded, ignored);
            return Opened::Damaged;
        }
        // While the game runs, a save appends to a write-ahead log and syncs once, where a
        // rollback journal made, synced and deleted a file of its own every time. A save that
        // stops midway leaves frames that were never committed, which SQLite ignores.
        writeAhead = Exec(db, "PRAGMA journal_mode = WAL");
        if (!writeAhead || !Exec(db, "PRAGMA synchronous = FULL") || !Exec(db, kCreateTable))
            return Failed(why, sqlite3_extended_errcode(db));
        return Load(loaded, why);
    }

    Opened Load(std::map<std::string, Value>& loaded, std::string& why) {
        Statement select(db, kSelectAll);
        if (!select.Ok())
            return Failed(why, sqlite3_extended_errcode(db));
        int rc;
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
            if (!key)
                continue;
            if (sqlite3_column_type(select.Get(), 1) != SQLITE_NULL) {
                loaded[key] = static_cast<int>(sqlite3_column_int64(select.Get(), 1));
            } else {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 2));
                loaded[key] = std::string(text ? text : "");
            }
        }
        if (rc != SQLITE_DONE)
            return Failed(why, sqlite3_extended_errcode(db));
        return Opened::Ok;
    }

    void Set(const std::string& key, Value v) {
        values[key] = v;
        pending[key] = std::move(v);
    }

    // Writes every pending change in one transaction. On failure nothing of it is written and
    // the changes stay pending, so a later save can still make them durable. A file that was
    // unusable at start is tried again here; a file found damaged is set aside and every value
    // is written to a fresh one.
    void Save() {
        if (pending.empty())
            return;
        if (!db && !Reopen())
            return;
        std::string why;
        int code = SQLITE_OK;
        if (Write(why, code))
            return;
        if (!sqlitefile::IsDamage(code)) {
            Log::Error("PreferenceStore: save failed: " + why);
            return;
        }
        if (!StartAnew(why))
            return;
        pending = values;
        if (!Write(why, code))
            Log::Error("PreferenceStore: save failed: " + why);
    }

    // Opens the file kept at start; what it holds shows through where nothing was written since.
    bool Reopen() {
        std::map<std::string, Value> loaded;
        std::string why;
        const Opened opened = TryOpen(loaded, why);
        if (opened == Opened::Unavailable) {
            Log::Error("PreferenceStore: save failed: cannot use " + file.string() + " (" + why +
                       "); changes are kept in memory for the next save");
            return false;
        }
        for (auto& [key, value] : loaded) {
            if (!pending.count(key))
                values[key] = std::move(value);
        }
        if (opened == Opened::Ok)
            return true;
        if (!StartAnew(why))
            return false;
        pending = values;
        return true;
    }

    // One transaction with every pending change; on failure it is rolled back and `why` says
    // what happened and `code` is SQLite's error code.
    bool Write(std::string& why, int& code) {
        const char* step = "start";
        if (Exec(db, "BEGIN IMMEDIATE")) {
            step = "write";
            if (WritePending()) {
                step = "commit";
                if (Exec(db, "COMMIT")) {
                    pending.clear();
                    return true;
                }
            }
        }
        why = std::string("cannot ") + step + " (" + DbError(db) + ")";
        code = sqlite3_extended_errcode(db);
        Exec(db, "ROLLBACK");
        return false;
    }

    bool WritePending() {
        if (!upsert)
            upsert = std::make_unique<Statement>(db, kUpsert);
        if (!upsert->Ok()) {
            upsert.reset();
            return false;
        }
        for (const auto& [key, value] : pending) {
            sqlite3_stmt* s = upsert->Get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int64(s, 2, *i);
                sqlite3_bind_null(s, 3);
            } else {
                const auto& text = std::get<std::string>(value);
                sqlite3_bind_null(s, 2);
                sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
            const int rc = sqlite3_step(s);
            sqlite3_reset(s);
            if (rc != SQLITE_DONE)
                return false;
        }
        return true;
    }
};

PreferenceStore::PreferenceStore(Application& app)
    : PreferenceStore(app.Options().dataDir / "prefs.sqlite") {}

PreferenceStore::PreferenceStore(const std::filesystem::path& file)
    : impl_(std::make_unique<Impl>(file)) {}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::HasKey(const std::string& key) const {
    return impl_->values.count(key) > 0;
}

int PreferenceStore::GetInt(const std::string& key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        return 0;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : 0;
}

std::string PreferenceStore::GetString(const std::string& key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        return {};
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string{};
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    impl_->Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    impl_->Set(key, value);
}

void PreferenceStore::Save() {
    impl_->Save();
}

}  // namespace engine
