// TraceRing: lines are formatted straight into their slot, so a line never
// needs more than the ring's own memory.
#include "debug/trace-ring.h"

#include <cstdio>
#include <cstring>

#include "debug/signal-write.h"

namespace {

void CutAtLineBreak(char *line) { line[std::strcspn(line, "\r\n")] = 0; }

}  // namespace

void TraceRing::Append(const char *text) {
  std::lock_guard<std::mutex> guard(lock_);
  char *line = Slot(next_);
  std::snprintf(line, (size_t)width_, "%s", text ? text : "");
  CutAtLineBreak(line);
  next_ = (next_ + 1) % lines_;
  if (count_ < lines_) ++count_;
}

void TraceRing::AppendFormatted(const char *format, va_list args) {
  std::lock_guard<std::mutex> guard(lock_);
  char *line = Slot(next_);
  std::vsnprintf(line, (size_t)width_, format, args);
  CutAtLineBreak(line);
  next_ = (next_ + 1) % lines_;
  if (count_ < lines_) ++count_;
}

std::vector<std::string> TraceRing::Read() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> lines;
  int first = (next_ - count_ + lines_) % lines_;
  for (int i = 0; i < count_; ++i)
    lines.emplace_back(text_.data() + (size_t)((first + i) % lines_) * width_);
  return lines;
}

void TraceRing::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  next_ = count_ = 0;
}

void TraceRing::WriteForSignal(int fd) const {
  std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
  if (!guard.owns_lock()) return;
  int first = (next_ - count_ + lines_) % lines_;
  for (int i = 0; i < count_; ++i) {
    const char *line = text_.data() + (size_t)((first + i) % lines_) * width_;
    WriteAllForSignal(fd, line, strnlen(line, (size_t)width_));
    WriteAllForSignal(fd, "\n", 1);
  }
}
