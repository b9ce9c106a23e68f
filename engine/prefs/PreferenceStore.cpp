#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"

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

// A free name beside `file` for keeping a damaged copy.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path base = file;
    base += ".damaged-" + std::to_string(stamp);
    std::filesystem::path candidate = base;
    for (int n = 1; std::filesystem::exists(candidate); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace

struct PreferenceStore::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;   // what readers see: saved values plus pending writes
    std::map<std::string, Value> pending;  // written since the last successful save

    explicit Impl(std::filesystem::path f) : file(std::move(f)) { Open(); }
    ~Impl() { Close(); }

    void Close() {
        if (db)
            sqlite3_close(db);
        db = nullptr;
    }

    void Open() {
        std::error_code ec;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ec);
        std::string why;
        if (TryOpen(why))
            return;
        Close();
        values.clear();
        if (!std::filesystem::exists(file, ec)) {
            // Nothing to move aside: the folder itself is unusable. Keep working from memory so
            // the game runs; nothing will be durable.
            Log::Error("PreferenceStore: cannot open " + file.string() + " (" + why +
                       "); preferences are kept in memory only");
            return;
        }
        const auto aside = AsideName(file);
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::Error("PreferenceStore: " + file.string() + " is unreadable (" + why +
                       ") and could not be moved aside (" + ec.message() +
                       "); preferences are kept in memory only");
            return;
        }
        // A journal left beside the damaged file belongs to it, not to the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            auto side = file;
            side += suffix;
            if (std::filesystem::exists(side, ec)) {
                auto sideAside = aside;
                sideAside += suffix;
                std::filesystem::rename(side, sideAside, ec);
            }
        }
        Log::Error("PreferenceStore: " + file.string() + " is damaged or unreadable (" + why +
                   "); kept it as " + aside.string() + " and started with empty preferences");
        if (!TryOpen(why)) {
            Close();
            values.clear();
            Log::Error("PreferenceStore: cannot create " + file.string() + " (" + why +
                       "); preferences are kept in memory only");
        }
    }

    // Opens the file, checks it and loads every value; on failure `why` says what went wrong.
    bool TryOpen(std::string& why) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            why = DbError(db);
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        // An intact file answers the check with a single "ok"; garbage fails the very first read.
        {
            Statement check(db, "PRAGMA quick_check");
            if (!check.Ok()) {
                why = DbError(db);
                return false;
            }
            const int rc = sqlite3_step(check.Get());
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            if (rc != SQLITE_ROW || !text || std::string(text) != "ok") {
                why = rc == SQLITE_ROW && text ? std::string(text) : DbError(db);
                return false;
            }
        }
        if (!Exec(db, "PRAGMA synchronous = FULL") || !Exec(db, kCreateTable)) {
            why = DbError(db);
            return false;
        }
        return Load(why);
    }

    bool Load(std::string& why) {
        Statement select(db, kSelectAll);
        if (!select.Ok()) {
            why = DbError(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
            if (!key)
                continue;
            if (sqlite3_column_type(select.Get(), 1) != SQLITE_NULL) {
                values[key] = static_cast<int>(sqlite3_column_int64(select.Get(), 1));
            } else {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 2));
                values[key] = std::string(text ? text : "");
            }
        }
        if (rc != SQLITE_DONE) {
            why = DbError(db);
            return false;
        }
        return true;
    }

    void Set(const std::string& key, Value v) {
        values[key] = v;
        pending[key] = std::move(v);
    }

    // Writes every pending change in one transaction. On failure nothing of it is written and
    // the changes stay pending, so a later save can still make them durable.
    void Save() {
        if (pending.empty())
            return;
        if (!db) {
            Log::Error("PreferenceStore: no preference file; changes are kept in memory only");
            return;
        }
        if (!Exec(db, "BEGIN IMMEDIATE")) {
            Log::Error("PreferenceStore: save failed to start: " + DbError(db));
            return;
        }
        if (!WritePending()) {
            Log::Error("PreferenceStore: save failed: " + DbError(db));
            Exec(db, "ROLLBACK");
            return;
        }
        if (!Exec(db, "COMMIT")) {
            Log::Error("PreferenceStore: save failed to commit: " + DbError(db));
            Exec(db, "ROLLBACK");
            return;
        }
        pending.clear();
    }

    bool WritePending() {
        Statement upsert(db, kUpsert);
        if (!upsert.Ok())
            return false;
        for (const auto& [key, value] : pending) {
            sqlite3_stmt* s = upsert.Get();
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
            if (sqlite3_step(s) != SQLITE_DONE)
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
