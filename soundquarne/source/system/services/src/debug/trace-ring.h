// A ring of fixed-width text lines under its own lock; a full ring drops
// its oldest line. A line is kept up to its first line break and cut to
// width - 1 characters.
#ifndef APP_DEBUG_TRACE_RING_H
#define APP_DEBUG_TRACE_RING_H

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

class TraceRing {
 public:
  TraceRing(int lines, int width) : lines_(lines), width_(width), text_((size_t)lines * width) {}
  void Append(const char *text);
  void AppendFormatted(const char *format, va_list args) __attribute__((format(printf, 2, 0)));
  std::vector<std::string> Read() const;
  void Clear();
  // For a fatal-signal handler: the lines to fd, oldest first, each ended
  // by a line break; no allocation, and nothing while another thread holds
  // the ring (it may be the one that crashed).
  void WriteForSignal(int fd) const;

 private:
  char *Slot(int index) { return text_.data() + (size_t)index * width_; }

  const int lines_, width_;
  mutable std::mutex lock_;
  std::vector<char> text_;
  int next_ = 0, count_ = 0;
};

#endif
