// The debug text table: 160 numbered status lines diagnostic code writes
// into by number. Nothing reads or draws them; they are kept in memory
// for a debugger. Every operation ignores a line number of 160 or more.
// Main thread only.
#ifndef APP_DEBUG_TEXT_H
#define APP_DEBUG_TEXT_H

#include <cstdarg>
#include <cstdint>

enum { kDebugTextLines = 160, kDebugTextSize = 256 };

struct DebugTextLine {
  char text[kDebugTextSize];
  float colour[4];
  int32_t x, y;
  int32_t value1, value2;
  uint8_t in_use;
  uint8_t show;
};

// A reference-counted interface the table may hold; ReleaseFont drops it.
class DebugTextHolder {
 public:
  virtual ~DebugTextHolder() = default;
  virtual void Release() = 0;
};

class DebugTextTable {
 public:
  DebugTextTable();
  DebugTextTable(const DebugTextTable &) = delete;
  DebugTextTable &operator=(const DebugTextTable &) = delete;

  // Stores nothing and gives line 0, which every caller then shares.
  int32_t AddLine(int32_t x, int32_t y, const float colour[4], const char *format, ...)
      __attribute__((format(printf, 5, 6)));
  void PrintLine(int32_t line, const char *format, ...) __attribute__((format(printf, 3, 4)));
  void SetShow(int32_t line, bool show);
  void HideLine(int32_t line);
  // Releases and frees the held interface once; later calls do nothing.
  void ReleaseFont();
  void SetHolder(DebugTextHolder *holder) { holder_ = holder; }

  const DebugTextLine *GetLine(int32_t line) const;
  int32_t IsEnabled() const { return enabled_; }

 private:
  DebugTextHolder *holder_ = nullptr;  // owned
  int32_t enabled_ = 1;
  DebugTextLine lines_[kDebugTextLines];
};

// printf into a 256-character buffer, the NUL included: the characters
// written, or -1 when the formatting fails.
int32_t FormatDebugText(char buffer[kDebugTextSize], const char *format, va_list args)
    __attribute__((format(printf, 2, 0)));

// The table the frame timer carries, for code below the shell; null until
// the shell installs it.
void SetDebugTextTable(DebugTextTable *table);
DebugTextTable *GetDebugTextTable();

#endif
