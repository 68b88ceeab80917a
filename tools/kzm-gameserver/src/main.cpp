// kzm-gameserver: the loopback partner game server as a program.
//
//   kzm-gameserver [--records FILE] [--keys-in DIR] [--client-timeout SECONDS]
//                  APPCODE TOKEN PRIVATE [ANSWERS.xml [LOG]]
//
// Makes its certificate chain in a fresh folder in DIR (default /tmp),
// prints "folder DIR" (its "ca.pem" is the authority to trust), "port N",
// "sha1 HEX" and "md5 HEX" (the root certificate's digests, for the
// client's trusted set), one a line, then serves until its standard input
// closes or SIGTERM, SIGINT or SIGHUP comes, and removes the folder. An
// empty ANSWERS starts without a table. An input line
// "answers FILE" replaces the answer table and prints "answers ok", or
// "answers failed REASON" keeping the old one. Each request's JSON line
// goes to LOG (appended), else to the standard output. With --records (the
// demo mode) the table's "save" and "load" rows keep and give records in
// the SQLite file FILE, which a later run over the same file reads again.
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <vector>

#include "gameserver.h"
#include "kzm-boot.h"
#include "kzm-property.h"
#include "memory-document.h"

namespace {

// The data files' JSON is staged on the library's heap.
constexpr size_t kHeapBytes = 128u << 20;

std::string Hex(const uint8_t *bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

void WriteToStderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

// Warnings only, and no log file, vexlo or network log.
memory_document BootSettings() {
  memory_document doc;
  doc.memory.assign(1024, 0);
  doc.prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, doc.memory.data(),
                             static_cast<uint32_t>(doc.memory.size() * 8));
  property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
  property_node_create(doc.prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(doc.prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(doc.prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return doc;
}

bool LoadAnswers(const std::string &path, kzm_gameserver::AnswerTable *table, std::string *error) {
  std::vector<kzm_gameserver::AnswerRow> rows;
  if (!kzm_gameserver::ReadAnswerTableFile(path, &rows, error)) return false;
  table->Replace(std::move(rows));
  return true;
}

struct ServeOptions {
  const char *records = nullptr;
  std::string keys_in = "/tmp";
  int client_timeout_ms = 10000;
};

// The stop signals, blocked in every thread from the start and read from
// a descriptor beside the input, so that one that comes at any moment (the
// server still starting among them) ends the run the same orderly way.
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

// Runs the input's commands until it ends; the stop signal that ended it
// instead, or 0.
int ReadInput(int signals, kzm_gameserver::AnswerTable *table) {
  std::string pending, error;
  char bytes[4096];
  for (;;) {
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    signalfd_siginfo caught{};
    if ((waits[1].revents & POLLIN) && read(signals, &caught, sizeof caught) == sizeof caught)
      return static_cast<int>(caught.ssi_signo);
    if (!waits[0].revents) continue;
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return 0;
    pending.append(bytes, static_cast<size_t>(count));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::string line = pending.substr(0, end);
      if (line.compare(0, 8, "answers ") != 0) continue;
      if (LoadAnswers(line.substr(8), table, &error)) std::printf("answers ok\n");
      else std::printf("answers failed %s\n", error.c_str());
      std::fflush(stdout);
    }
  }
}

// The exit status, or the stop signal that ended the run.
int Serve(int argc, char **argv, const ServeOptions &serve, int signals, int *stop_signal) {
  const char *records = serve.records;
  kzm_gameserver::GameServerOptions options;
  options.application_code = argv[1];
  options.token = argv[2];
  options.private_value = argv[3];
  std::string error;
  if (records) {
    options.records = std::make_shared<kzm_gameserver::RecordStore>();
    if (!options.records->Open(records, &error)) {
      std::fprintf(stderr, "kzm-gameserver: cannot keep records in %s\n", error.c_str());
      return 1;
    }
  }
  if (argc >= 5 && argv[4][0] != '\0' && !LoadAnswers(argv[4], options.answers.get(), &error)) {
    std::fprintf(stderr, "kzm-gameserver: %s is not a table of answers: %s\n", argv[4], error.c_str());
    return 1;
  }
  FILE *log = argc == 6 ? std::fopen(argv[5], "a") : stdout;
  if (!log) {
    std::fprintf(stderr, "kzm-gameserver: cannot write the log %s: %s\n", argv[5], std::strerror(errno));
    return 1;
  }
  std::mutex log_lock;
  options.log = [&](const std::string &line) {
    std::lock_guard<std::mutex> guard(log_lock);
    std::fprintf(log, "%s\n", line.c_str());
    std::fflush(log);
  };
  options.client_timeout_ms = serve.client_timeout_ms;
  std::shared_ptr<kzm_gameserver::AnswerTable> table = options.answers;
  std::unique_ptr<kzm_gameserver::ServerPki> made;
  try {
    made = std::make_unique<kzm_gameserver::ServerPki>("kzm-gameserver", serve.keys_in);
  } catch (const std::exception &failure) {
    std::fprintf(stderr, "kzm-gameserver: cannot make its certificates: %s\n", failure.what());
    if (log != stdout) std::fclose(log);
    return 1;
  }
  const kzm_gameserver::ServerPki &pki = *made;
  kzm_gameserver::GameServer server(pki, options);
  int port = server.Start();
  if (port <= 0) {
    std::fprintf(stderr, "kzm-gameserver: cannot listen on 127.0.0.1\n");
    if (log != stdout) std::fclose(log);
    return 1;
  }
  std::printf("folder %s\nport %d\nsha1 %s\nmd5 %s\n", pki.Folder().c_str(), port,
              Hex(pki.Root().sha1.data(), 20).c_str(), Hex(pki.Root().md5.data(), 16).c_str());
  std::fflush(stdout);
  *stop_signal = ReadInput(signals, table.get());
  server.Stop();
  if (log != stdout) std::fclose(log);
  return 0;
}

void Usage(FILE *to) {
  std::fprintf(to,
               "usage: kzm-gameserver [--records FILE] [--keys-in DIR] [--client-timeout SECONDS]\n"
               "                      APPCODE TOKEN PRIVATE [ANSWERS.xml [LOG]]\n");
}

// A whole number of seconds from 1 to 3600, in milliseconds; 0 when not.
int TimeoutMs(const char *text) {
  char *end = nullptr;
  long seconds = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && seconds >= 1 && seconds <= 3600 ? static_cast<int>(seconds * 1000) : 0;
}

}  // namespace

int main(int argc, char **argv) {
  sigset_t stop_signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A reader of the output that went away ends no run before its folder
  // is removed.
  signal(SIGPIPE, SIG_IGN);
  ServeOptions serve;
  std::vector<char *> arguments = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return Usage(stdout), 0;
    if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc && !serve.records) {
      serve.records = argv[++i];
    } else if (std::strcmp(argv[i], "--keys-in") == 0 && i + 1 < argc) {
      serve.keys_in = argv[++i];
    } else if (std::strcmp(argv[i], "--client-timeout") == 0 && i + 1 < argc) {
      serve.client_timeout_ms = TimeoutMs(argv[++i]);
      if (serve.client_timeout_ms == 0) {
        std::fprintf(stderr, "kzm-gameserver: --client-timeout %s is not 1 to 3600 seconds\n", argv[i]);
        return 2;
      }
    } else if (std::strncmp(argv[i], "--", 2) == 0) {
      return Usage(stderr), 2;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  if (arguments.size() < 4 || arguments.size() > 6) return Usage(stderr), 2;
  int signals = signalfd(-1, &stop_signals, SFD_CLOEXEC);
  if (signals < 0) {
    std::fprintf(stderr, "kzm-gameserver: cannot wait for signals: %s\n", std::strerror(errno));
    return 1;
  }
  // Big bodies live in maps of their own, given back when freed, whatever
  // sizes came before; few arenas keep what the threads free reusable.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  mallopt(M_ARENA_MAX, 2);
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-gameserver: cannot map its heap: %s\n", std::strerror(errno));
    return 1;
  }
  memory_document settings = BootSettings();
  kzm_boot_mini(property_search(settings.prop, nullptr, "/config"), heap, static_cast<int32_t>(kHeapBytes),
                nullptr, WriteToStderr, nullptr);
  int stop_signal = 0;
  int rc = Serve(static_cast<int>(arguments.size()), arguments.data(), serve, signals, &stop_signal);
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  // Ended by a signal as it asked, once everything is cleaned up.
  if (stop_signal != 0) {
    signal(stop_signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &stop_signals, nullptr);
    raise(stop_signal);
  }
  return rc;
}
