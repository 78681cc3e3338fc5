#pragma once

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace dravik::test {

// A store file read with SQLite itself, as another program would. Opened read-write, so that
// SQLite rolls back the journal a killed writer left behind.
class SqliteFile {
public:
    explicit SqliteFile(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool isOpen() const { return db_ != nullptr; }

    // The first column of the first row of `sql`, or "(none)".
    std::string text(const char* sql) const
    {
        sqlite3_stmt* st = nullptr;
        std::string value = "(none)";
        if (db_ && sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return value;
    }
    // The same as a number, or -1.
    std::int64_t number(const char* sql) const
    {
        const std::string n = text(sql);
        return n == "(none)" ? -1 : std::int64_t(std::stoll(n));
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace dravik::test
