// The fatal-signal report. Everything the handler calls is
// async-signal-safe: open, write, close, getpid and the rings' signal
// writers; numbers are formatted by hand.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "app-debug-trace.h"
#include "app-ends.h"

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const char kNote[] = "fatal signal";

std::atomic<int32_t> g_frame{0};
char g_alternate_stack[64 * 1024];

void WriteText(int fd, const char *text) {
  size_t length = strlen(text);
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= (size_t)n;
  }
}

void WriteNumber(int fd, long value) {
  char digits[24];
  char *at = digits + sizeof digits;
  *--at = 0;
  bool negative = value < 0;
  unsigned long magnitude = negative ? 0ul - (unsigned long)value : (unsigned long)value;
  do {
    *--at = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (negative) *--at = '-';
  WriteText(fd, at);
}

void WriteReport(int signal) {
  int fd = open(APP_EXCEPTION_PATH, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char message[kLastMessageKept + 1];
  CopyLastMessageForSignal(message, sizeof message);
  WriteText(fd, "{");
  WriteText(fd, kNote);
  WriteText(fd, "}{");
  WriteText(fd, message);
  WriteText(fd, "}");
  WriteNumber(fd, signal);
  WriteText(fd, " ");
  WriteNumber(fd, g_frame.load());
  WriteText(fd, " ");
  WriteNumber(fd, (long)getpid());
  WriteText(fd, "\n");
  WriteTraceRingsForSignal(fd);
  close(fd);
}

// The default action is back in place (SA_RESETHAND): a fault happens
// again on return, a raised signal is raised again.
void OnFatalSignal(int signal, siginfo_t *info, void *) {
  WriteReport(signal);
  if (info->si_code <= 0) raise(signal);
}

}  // namespace

void SetCrashFrame(int32_t frame) { g_frame.store(frame); }

void InstallFatalSignalHandlers() {
  stack_t stack = {};
  stack.ss_sp = g_alternate_stack;
  stack.ss_size = sizeof g_alternate_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action = {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}
