// The answer table: an XML document of <answer> rows read through the
// property library, whose "data" files become JSON as the property
// converter writes it. The library must be up (the JSON writer and reader
// stage values on its heap).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "gameserver-forms.h"
#include "gameserver.h"
#include "kzm-property.h"
#include "memory-document.h"

namespace kzm_gameserver {

namespace {

constexpr uint32_t kReadFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
// Far above the demo answers, small enough that a wrong name cannot take
// the machine's memory.
constexpr size_t kMaxFileBytes = 256u << 20;

thread_local std::string *g_written = nullptr;

int32_t CollectWritten(uint32_t, const void *bytes, uint32_t size, void *) {
  g_written->append(static_cast<const char *>(bytes), size);
  return static_cast<int32_t>(size);
}

bool ReadDocument(const std::string &bytes, memory_document *doc) {
  return memory_document_read(bytes.data(), bytes.size(), kReadFlags, doc) >= 0;
}

bool DataFileJson(const std::string &path, std::string *json, std::string *error) {
  std::string bytes;
  memory_document doc;
  int rc = host_file_read(path.c_str(), kMaxFileBytes, &bytes);
  if (rc != 0 || !ReadDocument(bytes, &doc)) {
    *error = path + ": " + (rc != 0 ? std::strerror(rc) : "not a property document");
    return false;
  }
  property_set_flag(doc.prop, PROP_FLAG_JSON, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  std::string written;
  g_written = &written;
  rc = property_part_write(doc.prop, nullptr, CollectWritten, 0);
  g_written = nullptr;
  if (rc < 0) {
    *error = path + ": cannot be written as JSON";
    return false;
  }
  *json = std::move(written);
  return true;
}

const char *Attribute(property prop, property_node row, const char *name) {
  std::string path = std::string(name) + "@";
  property_node node = property_search(prop, row, path.c_str());
  return node ? static_cast<const char *>(property_node_refdata(node)) : nullptr;
}

// A whole decimal number within [low, high], or false.
bool Number(const char *text, int64_t low, int64_t high, int64_t *value) {
  if (!text || !*text) return false;
  char *end = nullptr;
  errno = 0;
  long long number = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || number < low || number > high) return false;
  *value = number;
  return true;
}

bool ReadNumber(property prop, property_node row, const char *name, int64_t low, int64_t high, int64_t *value,
                std::string *error) {
  const char *text = Attribute(prop, row, name);
  if (!text) return true;
  if (Number(text, low, high, value)) return true;
  *error = std::string("answer ") + name + " \"" + text + "\" is not a number from " + std::to_string(low) +
           " to " + std::to_string(high);
  return false;
}

// "key": comma-separated field names, none of them empty.
bool ReadKeyFields(const char *text, std::vector<std::string> *fields) {
  fields->clear();
  std::string list = text;
  for (size_t start = 0;;) {
    size_t comma = list.find(',', start);
    std::string field = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (field.empty()) return false;
    fields->push_back(field);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool ReadRecordFields(property prop, property_node node, bool has_body, AnswerRow *row, std::string *error) {
  const char *save = Attribute(prop, node, "save");
  const char *load = Attribute(prop, node, "load");
  const char *key = Attribute(prop, node, "key");
  if (save) row->save = save;
  if (load) row->load = load;
  if ((save && !*save) || (load && !*load) || (save && load)) {
    *error = "answer for " + row->method + " needs one record name, to save or to load";
    return false;
  }
  if (load && has_body) {
    *error = "answer for " + row->method + " loads records but has a body";
    return false;
  }
  const char *form = Attribute(prop, node, "form");
  if (form && (!IsRecordForm(form) || (!save && !load))) {
    *error = "answer form \"" + std::string(form) + "\" is not a record form of a row that saves or loads";
    return false;
  }
  if (form) row->form = form;
  if (key && !ReadKeyFields(key, &row->key)) {
    *error = "answer key \"" + std::string(key) + "\" is not a list of field names";
    return false;
  }
  return true;
}

bool ReadRow(property prop, property_node node, const std::string &folder, AnswerRow *row, std::string *error) {
  const char *method = Attribute(prop, node, "method");
  if (!method || !*method) {
    *error = "an answer without a method";
    return false;
  }
  row->method = method;
  int64_t times = row->times, status = row->http_status, delay = row->delay_ms, close = 0;
  if (!ReadNumber(prop, node, "times", 0, 1000000, &times, error) ||
      !ReadNumber(prop, node, "http_status", 100, 599, &status, error) ||
      !ReadNumber(prop, node, "delay_ms", 0, 600000, &delay, error) ||
      !ReadNumber(prop, node, "code", INT32_MIN, INT32_MAX, &row->code, error) ||
      !ReadNumber(prop, node, "close", 0, 1, &close, error))
    return false;
  row->times = static_cast<int>(times);
  row->http_status = static_cast<int>(status);
  row->delay_ms = static_cast<int>(delay);
  row->close = close == 1;
  if (const char *message = Attribute(prop, node, "message")) row->message = message;
  const char *data = Attribute(prop, node, "data");
  const char *body = Attribute(prop, node, "body");
  if (data && body) {
    *error = "answer for " + row->method + " has both data and body";
    return false;
  }
  if (!ReadRecordFields(prop, node, body != nullptr, row, error)) return false;
  if (body) {
    row->body = body;
    row->has_body = true;
  }
  if (!data) return true;
  std::string path = data[0] == '/' || folder.empty() ? data : folder + "/" + data;
  return DataFileJson(path, &row->data, error);
}

}  // namespace

bool ReadAnswerTable(const std::string &text, const std::string &folder, std::vector<AnswerRow> *rows,
                     std::string *error) {
  memory_document doc;
  property_node top = ReadDocument(text, &doc) ? property_search(doc.prop, nullptr, "/answers") : nullptr;
  if (!top) {
    *error = "not an XML document of <answers>";
    return false;
  }
  std::vector<AnswerRow> read;
  for (property_node node = property_node_traversal(top, PROP_TRAVERSE_CHILD); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT)) {
    char name[16] = {};
    if (property_node_type(node) == PROP_TYPE_ATTR) continue;
    if (property_node_name(node, name, sizeof name) < 0 || std::strcmp(name, "answer") != 0) {
      *error = std::string("<") + name + "> is not an answer row";
      return false;
    }
    AnswerRow row;
    if (!ReadRow(doc.prop, node, folder, &row, error)) return false;
    read.push_back(std::move(row));
  }
  *rows = std::move(read);
  return true;
}

bool ReadAnswerTableFile(const std::string &path, std::vector<AnswerRow> *rows, std::string *error) {
  std::string text;
  int rc = host_file_read(path.c_str(), kMaxFileBytes, &text);
  if (rc != 0) {
    *error = path + ": " + std::strerror(rc);
    return false;
  }
  size_t slash = path.rfind('/');
  return ReadAnswerTable(text, slash == std::string::npos ? "." : path.substr(0, slash), rows, error);
}

void AnswerTable::Replace(std::vector<AnswerRow> rows) {
  std::lock_guard<std::mutex> guard(lock_);
  rows_ = std::move(rows);
}

AnswerRow AnswerTable::Take(const std::string &method) {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto row = rows_.begin(); row != rows_.end(); ++row) {
    if (row->method != method) continue;
    AnswerRow answer = *row;
    if (row->times == 1) rows_.erase(row);
    else if (row->times > 1) --row->times;
    return answer;
  }
  AnswerRow none;
  none.method = method;
  return none;
}

}  // namespace kzm_gameserver
