// A table of (id, name) rows looked up by exact name; the chart readers
// fill it with the control parameter names while they read controls.
#ifndef APP_NAME_TABLE_H
#define APP_NAME_TABLE_H

#include <cstdint>

class NameTable {
 public:
  static constexpr int kCapacity = 166;
  static constexpr int kNameMax = 32;

  NameTable() = default;
  ~NameTable() { Release(); }
  NameTable(const NameTable &) = delete;
  NameTable &operator=(const NameTable &) = delete;

  // The rows (each id 0, name "0") with the count 0; false when the rows
  // exist already or memory is exhausted.
  bool Allocate();
  void Release();
  // Appends the chart parameter names in table order; the row count.
  int LoadChartParameterNames();
  // The id of the first row named exactly name; 0 with *found false when
  // none is.
  int32_t Find(const char *name, bool *found) const;
  // Find, else the hexadecimal after the first "0x", else the token read
  // as a decimal integer (0 when unreadable).
  int32_t Evaluate(const char *token) const;
  int Count() const { return count_; }

 private:
  struct Row {
    int32_t id;
    char name[kNameMax + 1];
  };
  bool Append(int32_t id, const char *name);

  Row *rows_ = nullptr;
  int count_ = 0;
};

#endif
