#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// Replaces bytes inside the root page of an index of a closed SQLite file, the way the damaged
// files found by fuzzing differ from intact ones: the pages stay well formed, so a quick check
// passes, but the index no longer matches the rows. The file's change counter moves on, so a
// connection that has the file open reads it again.
inline void DamageIndex(const std::filesystem::path& file, const std::string& index,
                        const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                       "FROM sqlite_master WHERE name = ?1",
                       -1, &q, nullptr);
    sqlite3_bind_text(q, 1, index.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(q) == SQLITE_ROW;
    const long page = found ? sqlite3_column_int(q, 0) : 0;
    const long pageSize = found ? sqlite3_column_int(q, 1) : 0;
    sqlite3_finalize(q);
    sqlite3_close(db);
    ASSERT_TRUE(found) << "no index " << index;

    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    const auto at = bytes.find(from, static_cast<std::size_t>((page - 1) * pageSize));
    ASSERT_LT(at, static_cast<std::size_t>(page * pageSize)) << "not in the index page";
    bytes.replace(at, from.size(), to);
    ++bytes[27];  // the low byte of the change counter
    f.seekp(0);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
