// The demo mode's record store: what the saves sent, kept in an SQLite file
// so that a later load, or a later run of the server over the same file,
// gives it back. A record is a save's content (a JSON object) under a name
// and a key, the values of the key fields the save carried. Safe to use
// from the server's threads.
#ifndef KZM_GAMESERVER_RECORDS_H
#define KZM_GAMESERVER_RECORDS_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nanojson.h"

struct sqlite3;

namespace kzm_gameserver {

class RecordStore {
 public:
  RecordStore() = default;
  ~RecordStore();
  RecordStore(const RecordStore &) = delete;
  RecordStore &operator=(const RecordStore &) = delete;

  // Opens the file, creating it and its table when new; false with the
  // reason.
  bool Open(const std::string &path, std::string *error);
  // What replaces the kept record (previous, null when none) once content
  // is saved.
  using Merge = std::function<JsonValue(const JsonValue *previous, const JsonValue &content)>;
  // The record `name` of the key fields' values in content, replaced by
  // content or by what merge makes of it, read and written as one step;
  // false when a key field is missing or the file did not take it (the
  // previous record stays).
  bool Put(const std::string &name, const std::vector<std::string> &key_fields, const JsonValue &content,
           std::string *error, const Merge &merge = nullptr);
  // The records `name` whose key fields named here hold the values content
  // holds, in the order they were first kept; false when a key field is
  // missing or the file cannot be read.
  bool Find(const std::string &name, const std::vector<std::string> &key_fields, const JsonValue &content,
            std::vector<JsonValue> *records, std::string *error);

 private:
  std::mutex lock_;
  sqlite3 *db_ = nullptr;
};

}  // namespace kzm_gameserver

#endif
