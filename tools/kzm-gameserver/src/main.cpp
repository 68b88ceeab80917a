// kzm-gameserver: the loopback partner game server as a program.
//
//   kzm-gameserver [--records FILE] APPCODE TOKEN PRIVATE [ANSWERS.xml [LOG]]
//
// Makes its certificate chain in a fresh folder, prints "folder DIR" (its
// "ca.pem" is the authority to trust), "port N", "sha1 HEX" and "md5 HEX"
// (the root certificate's digests, for the client's trusted set), one a
// line, then serves until its standard input closes. An empty ANSWERS
// starts without a table. An input line
// "answers FILE" replaces the answer table and prints "answers ok", or
// "answers failed REASON" keeping the old one. Each request's JSON line
// goes to LOG (appended), else to the standard output. With --records (the
// demo mode) the table's "save" and "load" rows keep and give records in
// the SQLite file FILE, which a later run over the same file reads again.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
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

int Serve(int argc, char **argv, const char *records) {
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
  std::shared_ptr<kzm_gameserver::AnswerTable> table = options.answers;
  kzm_gameserver::ServerPki pki("kzm-gameserver");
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
  for (std::string line; std::getline(std::cin, line);) {
    if (line.compare(0, 8, "answers ") != 0) continue;
    if (LoadAnswers(line.substr(8), table.get(), &error)) std::printf("answers ok\n");
    else std::printf("answers failed %s\n", error.c_str());
    std::fflush(stdout);
  }
  server.Stop();
  if (log != stdout) std::fclose(log);
  return 0;
}

void Usage(FILE *to) {
  std::fprintf(to, "usage: kzm-gameserver [--records FILE] APPCODE TOKEN PRIVATE [ANSWERS.xml [LOG]]\n");
}

}  // namespace

int main(int argc, char **argv) {
  const char *records = nullptr;
  std::vector<char *> arguments = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return Usage(stdout), 0;
    if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc && !records) records = argv[++i];
    else if (std::strncmp(argv[i], "--", 2) == 0) return Usage(stderr), 2;
    else arguments.push_back(argv[i]);
  }
  if (arguments.size() < 4 || arguments.size() > 6) return Usage(stderr), 2;
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-gameserver: cannot map its heap: %s\n", std::strerror(errno));
    return 1;
  }
  memory_document settings = BootSettings();
  kzm_boot_mini(property_search(settings.prop, nullptr, "/config"), heap, static_cast<int32_t>(kHeapBytes),
                nullptr, WriteToStderr, nullptr);
  int rc = Serve(static_cast<int>(arguments.size()), arguments.data(), records);
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
