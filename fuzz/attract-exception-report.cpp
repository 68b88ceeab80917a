// Bytes from outside as the crash report and the developer report, sent
// through both uploads to a recording sink that takes, refuses or fails
// the requests by the bytes: a sent text holds no line feed and fits the
// request, and no report is ever lost (the file stays, or a copy of it
// does, unless the server took it whole).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz-support.h"
#include "kzm-log.h"
#include "scene-attract.h"

namespace {

namespace fs = std::filesystem;

const uint8_t *g_data;
size_t g_size, g_at;
std::string g_sent;
bool g_lastWhole;
std::string g_report;

uint8_t Next() { return g_size ? g_data[g_at++ % g_size] : 0; }

bool Start(const char *text) {
  g_sent = text;
  check(g_sent.find('\n') == std::string::npos);
  check(g_sent.size() <= 5120);
  return Next() % 5 != 0;
}

int32_t State() {
  uint8_t b = Next() % 4;
  return b == 0 ? 0 : b == 1 ? 1 : 0xffff;
}

const ExceptionRequestHooks kSink = {Start, State};

std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The report's bytes are still somewhere in the folder, or went whole.
void CheckNothingLost(const char *name) {
  if (fs::exists(fs::path("debug/dump") / name)) return;
  bool copied = false;
  for (const auto &entry : fs::directory_iterator("debug/dump"))
    copied |= Read(entry.path()) == g_report;
  std::string oneLine = g_report;
  for (char &c : oneLine)
    if (c == '\n') c = ',';
  check(copied || g_sent == oneLine || (g_report.empty() && g_sent == "no data."));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = [] {
    log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE);
    fs::path folder = fs::temp_directory_path() / ("attract-report-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    SetExceptionRequestHooks(&kSink);
    return true;
  }();
  (void)ready;
  for (const char *name : {"exception.txt", "qrne.txt"}) {
    fs::remove_all("debug/dump");
    fs::create_directories("debug/dump");
    g_report.assign(reinterpret_cast<const char *>(data), size);
    std::ofstream(fs::path("debug/dump") / name, std::ios::binary) << g_report;
    g_data = data;
    g_size = size;
    g_at = 0;
    g_sent.clear();
    ResetExceptionReportsForTest();
    bool crash = std::string(name) == "exception.txt";
    for (int step = 0; step < 64; ++step)
      if (crash ? ExceptionReportStep() : DebugExceptionReportStep()) break;
    CheckNothingLost(name);
  }
  return 0;
}
