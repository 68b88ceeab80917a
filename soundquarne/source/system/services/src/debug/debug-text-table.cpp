// The debug text table. Lines are plain records zeroed at construction;
// only the text and the show byte ever change.
#include <cstdio>
#include <cstring>

#include "app-debug-text.h"

namespace {

DebugTextTable *g_table = nullptr;

bool InRange(int32_t line) { return line >= 0 && line < kDebugTextLines; }

}  // namespace

DebugTextTable::DebugTextTable() { std::memset(lines_, 0, sizeof lines_); }

int32_t DebugTextTable::AddLine(int32_t, int32_t, const float *, const char *, ...) { return 0; }

void DebugTextTable::PrintLine(int32_t line, const char *format, ...) {
  if (!InRange(line)) return;
  va_list args;
  va_start(args, format);
  FormatDebugText(lines_[line].text, format, args);
  va_end(args);
}

void DebugTextTable::SetShow(int32_t line, bool show) {
  if (InRange(line)) lines_[line].show = show ? 1 : 0;
}

void DebugTextTable::HideLine(int32_t line) {
  if (InRange(line)) lines_[line].in_use = 0;
}

void DebugTextTable::ReleaseFont() {
  if (!holder_) return;
  holder_->Release();
  delete holder_;
  holder_ = nullptr;
}

const DebugTextLine *DebugTextTable::GetLine(int32_t line) const { return InRange(line) ? &lines_[line] : nullptr; }

int32_t FormatDebugText(char buffer[kDebugTextSize], const char *format, va_list args) {
  int written = std::vsnprintf(buffer, kDebugTextSize, format, args);
  if (written < 0) return -1;
  return written < kDebugTextSize ? written : kDebugTextSize - 1;
}

void SetDebugTextTable(DebugTextTable *table) { g_table = table; }

DebugTextTable *GetDebugTextTable() { return g_table; }
