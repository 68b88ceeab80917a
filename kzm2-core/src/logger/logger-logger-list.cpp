// The list of named loggers, in creation order. Callers hold the logger
// mutex.
#include "logger/logger.h"

namespace {

// Keeps the named loggers in a doubly linked list threaded through the loggers themselves, so
// appending and unlinking allocate nothing.
log_logger_s *g_first;
log_logger_s *g_last;

}  // namespace

extern "C" {

void logger_list_reset(void) { g_first = g_last = nullptr; }

int logger_list_append(struct log_logger_s *logger) {
  // Names are unique: a logger whose name is already listed is refused and left untouched.
  if (logger_list_find(logger->name)) return 0;
  logger->next = nullptr;
  logger->prev = g_last;
  if (g_last) g_last->next = logger;
  else g_first = logger;
  g_last = logger;
  return 1;
}

struct log_logger_s *logger_list_find(uint64_t name) {
  for (log_logger_s *l = g_first; l; l = l->next)
    if (l->name == name) return l;
  return nullptr;
}

int logger_list_unlink(struct log_logger_s *logger) {
  log_logger_s *l = g_first;
  while (l && l != logger) l = l->next;
  // A pointer that is not on the list gives 0 without being read through.
  if (!l) return 0;
  if (l->prev) l->prev->next = l->next;
  else g_first = l->next;
  if (l->next) l->next->prev = l->prev;
  else g_last = l->prev;
  l->prev = l->next = nullptr;
  return 1;
}

struct log_logger_s *logger_list_take(void) {
  log_logger_s *list = g_first;
  // The next links stay, so the caller can walk the chain it now owns.
  g_first = g_last = nullptr;
  return list;
}

void logger_list_netlog(log_netlog_factory factory) {
  // The default logger is kept outside the list and may have no appender yet.
  log_appender *a = logger_default.appender;
  if (a) a->ctl(a, LOG_APPENDER_CTL_NETLOG, (void *)factory);
  for (log_logger_s *l = g_first; l; l = l->next)
    l->appender->ctl(l->appender, LOG_APPENDER_CTL_NETLOG, (void *)factory);
}

}  // extern "C"
