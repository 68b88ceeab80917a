// The crash reports' upload: read the report, send it as an Exception
// request, and once the server has it delete the file (a dated copy stays
// on developer cabinets). A report the request could not carry whole (the
// size notice went instead, or a NUL byte cut the text) is kept under the
// dated copy's name, so the crash text is never lost; three failed sends leave the file for the
// next start-up.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "app-debug-config.h"
#include "device-auto-start.h"
#include "kzm-log.h"
#include "ovm-serv.h"
#include "scene-attract.h"

namespace {

const char kReportModule[] = "ExceptionReport";
constexpr uint32_t kDeveloperCopyFlag = 4;
constexpr int32_t kMaxFailures = 3;
constexpr char kLineFeed = '\n';
constexpr char kLineReplacement = ',';

enum ReportState : int32_t { kRead = 0, kSend = 1, kWait = 2, kFinished = 3 };

const ExceptionRequestHooks kMachineHooks = {OvmServ::StartException, OvmServ::GetExceptionState};
const ExceptionRequestHooks *g_hooks = &kMachineHooks;

struct ReportFile {
  const char *path;
  const char *datedFormat;  // day, hour, minute
  long readLimit;
};

const ReportFile kCrashReport = {"debug/dump/exception.txt", "debug/dump/exception%02d%02d%02d.txt",
                                 OvmServ::kExceptionTextMax};
const ReportFile kDebugReport = {"debug/dump/qrne.txt", "debug/dump/qrne%02d%02d%02d.txt", 16384};

class ReportUpload {
 public:
  explicit ReportUpload(const ReportFile &file) : file_(file) {}
  bool Step();
  void Reset() { state_ = kRead; }
  void ResetAll() {
    state_ = kRead;
    failures_ = 0;
  }

 private:
  void Read();
  void Send();
  void Wait();
  void Finish();
  std::string DatedName() const;

  const ReportFile &file_;
  int32_t state_ = kRead;
  int32_t failures_ = 0;
  bool whole_ = true;  // the text carries the whole file
  std::string text_;
};

long FileSize(FILE *file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  std::rewind(file);
  return size;
}

// Line feeds become commas; everything else goes as it is.
std::string AsOneLine(const std::string &text) {
  std::string line = text;
  for (char &c : line)
    if (c == kLineFeed) c = kLineReplacement;
  return line;
}

void ReportUpload::Read() {
  FILE *file = std::fopen(file_.path, "rt");
  if (!file) {
    state_ = kFinished;
    return;
  }
  long size = FileSize(file);
  long sendable = std::min<long>(file_.readLimit, OvmServ::kExceptionTextMax);
  if (size == 0) {
    text_ = "no data.";
    whole_ = true;
    state_ = kSend;
  } else if (size < 0 || size > sendable) {
    text_ = "data size over.";
    whole_ = false;
    state_ = kSend;
  } else {
    std::string read((size_t)size, '\0');
    size_t got = std::fread(read.data(), 1, read.size(), file);
    if (got > 0) {
      read.resize(got);
      text_ = AsOneLine(read);
      // The request carries text up to a NUL byte; what follows stays in
      // the kept copy.
      whole_ = read.find('\0') == std::string::npos;
      state_ = kSend;
    }
  }
  std::fclose(file);
}

void ReportUpload::Send() {
  state_ = g_hooks->start(text_.c_str()) ? kWait : kFinished;
  if (state_ == kFinished) log_warning(kReportModule, "%s: the request queue is full; the report stays", file_.path);
}

std::string ReportUpload::DatedName() const {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char name[64];
  std::snprintf(name, sizeof name, file_.datedFormat, local.tm_mday, local.tm_hour, local.tm_min);
  return name;
}

bool CopyFile(const char *from, const std::string &to) {
  FILE *in = std::fopen(from, "rb");
  if (!in) return false;
  FILE *out = std::fopen(to.c_str(), "wb");
  bool copied = out != nullptr;
  char buffer[4096];
  size_t got = 0;
  while (copied && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    copied = std::fwrite(buffer, 1, got, out) == got;
  if (out && std::fclose(out) != 0) copied = false;
  std::fclose(in);
  return copied;
}

// The server has the report: a developer cabinet keeps a dated copy; a
// report that went only as the size notice keeps its text under that name.
void ReportUpload::Finish() {
  bool developer = GetAutoStartSetting() != 0 || IsDebugFlag(kDeveloperCopyFlag);
  std::string dated = DatedName();
  if (!whole_) {
    if (std::rename(file_.path, dated.c_str()) != 0) log_warning(kReportModule, "%s: not kept as %s", file_.path, dated.c_str());
    return;
  }
  if (developer && !CopyFile(file_.path, dated)) log_warning(kReportModule, "%s: no copy %s", file_.path, dated.c_str());
  if (std::remove(file_.path) != 0) log_warning(kReportModule, "%s: not deleted", file_.path);
}

void ReportUpload::Wait() {
  int32_t state = g_hooks->state();
  if (state == 1) return;
  if (state == 0) {
    Finish();
    log_info(kReportModule, "%s sent", file_.path);
    state_ = kFinished;
    return;
  }
  ++failures_;
  state_ = failures_ < kMaxFailures ? kRead : kFinished;
  if (state_ == kFinished) log_warning(kReportModule, "%s: not sent; kept for the next start-up", file_.path);
}

bool ReportUpload::Step() {
  switch (state_) {
    case kRead:
      Read();
      break;
    case kSend:
      Send();
      break;
    case kWait:
      Wait();
      break;
    default:
      break;
  }
  return state_ == kFinished;
}

ReportUpload &CrashUpload() {
  static ReportUpload upload(kCrashReport);
  return upload;
}

ReportUpload &DebugUpload() {
  static ReportUpload upload(kDebugReport);
  return upload;
}

}  // namespace


bool ExceptionReportStep() { return CrashUpload().Step(); }

bool DebugExceptionReportStep() { return DebugUpload().Step(); }

void ResetDebugExceptionReport() { DebugUpload().Reset(); }

void SetExceptionRequestHooks(const ExceptionRequestHooks *hooks) { g_hooks = hooks ? hooks : &kMachineHooks; }

void ResetExceptionReportsForTest() {
  CrashUpload().ResetAll();
  DebugUpload().ResetAll();
}
