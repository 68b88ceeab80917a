// The records in one SQLite table. Each write is its own transaction with
// a full sync, so an answer that says a save was kept is sent only once
// the record is on disk, and a write that fails leaves the previous one.
#include "gameserver-records.h"

#include <sqlite3.h>

namespace kzm_gameserver {

namespace {

constexpr char kSchema[] =
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS records (name TEXT NOT NULL, key TEXT NOT NULL, record TEXT NOT NULL,"
    " PRIMARY KEY (name, key));";

// The key fields' values as one compact JSON object, or false naming the
// first field content lacks.
bool KeyOf(const std::vector<std::string> &fields, const JsonValue &content, JsonValue *key, std::string *error) {
  JsonObject members;
  for (const std::string &field : fields) {
    const JsonValue &value = JsonValue_Member(content, field);
    if (JsonValue_IsUndefined(value)) {
      *error = "the request has no key field \"" + field + "\"";
      return false;
    }
    members[field] = value;
  }
  *key = JsonValue_FromObject(members);
  return true;
}

bool KeyMatches(const JsonValue &stored, const JsonValue &wanted) {
  for (const auto &member : JsonValue_GetObject(wanted)) {
    if (JsonValue_ToText(JsonValue_Member(stored, member.first), true) != JsonValue_ToText(member.second, true))
      return false;
  }
  return true;
}

struct Statement {
  sqlite3_stmt *statement = nullptr;
  ~Statement() { sqlite3_finalize(statement); }
};

void BindText(sqlite3_stmt *statement, int index, const std::string &text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt *statement, int index) {
  const unsigned char *text = sqlite3_column_text(statement, index);
  return text ? reinterpret_cast<const char *>(text) : "";
}

}  // namespace

RecordStore::~RecordStore() { sqlite3_close(db_); }

bool RecordStore::Open(const std::string &path, std::string *error) {
  std::lock_guard<std::mutex> guard(lock_);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot be opened");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

namespace {

// The record kept under name and key into record (found tells whether
// there is one); false when the file cannot be read, so that a merge never
// starts over from nothing by mistake.
bool Kept(sqlite3 *db, const std::string &name, const std::string &key, JsonValue *record, bool *found) {
  Statement find;
  if (sqlite3_prepare_v2(db, "SELECT record FROM records WHERE name = ?1 AND key = ?2", -1, &find.statement,
                         nullptr) != SQLITE_OK)
    return false;
  BindText(find.statement, 1, name);
  BindText(find.statement, 2, key);
  int step = sqlite3_step(find.statement);
  *found = step == SQLITE_ROW;
  if (*found) *record = JsonParse_String(Column(find.statement, 0));
  return *found || step == SQLITE_DONE;
}

}  // namespace

bool RecordStore::Put(const std::string &name, const std::vector<std::string> &key_fields, const JsonValue &content,
                      std::string *error, const Merge &merge) {
  JsonValue key;
  if (!KeyOf(key_fields, content, &key, error)) return false;
  std::string key_text = JsonValue_ToText(key, true);
  std::lock_guard<std::mutex> guard(lock_);
  JsonValue record = content;
  if (merge) {
    JsonValue previous;
    bool found = false;
    if (!Kept(db_, name, key_text, &previous, &found)) {
      *error = sqlite3_errmsg(db_);
      return false;
    }
    record = merge(found ? &previous : nullptr, content);
  }
  Statement put;
  // An update in place keeps the record's first place in the order.
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO records (name, key, record) VALUES (?1, ?2, ?3)"
                         " ON CONFLICT (name, key) DO UPDATE SET record = excluded.record",
                         -1, &put.statement, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  BindText(put.statement, 1, name);
  BindText(put.statement, 2, key_text);
  BindText(put.statement, 3, JsonValue_ToText(record, true));
  if (sqlite3_step(put.statement) != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool RecordStore::Find(const std::string &name, const std::vector<std::string> &key_fields, const JsonValue &content,
                       std::vector<JsonValue> *records, std::string *error) {
  JsonValue wanted;
  if (!KeyOf(key_fields, content, &wanted, error)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  Statement find;
  if (sqlite3_prepare_v2(db_, "SELECT key, record FROM records WHERE name = ?1 ORDER BY rowid", -1, &find.statement,
                         nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  BindText(find.statement, 1, name);
  int step;
  while ((step = sqlite3_step(find.statement)) == SQLITE_ROW) {
    if (KeyMatches(JsonParse_String(Column(find.statement, 0)), wanted))
      records->push_back(JsonParse_String(Column(find.statement, 1)));
  }
  if (step != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

}  // namespace kzm_gameserver
