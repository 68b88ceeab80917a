// The control file: what the printer answers. One setting a line, "#"
// comments:
//   printers 0|1            printers found (1)
//   status N                the status word while no job runs (0)
//   paper N                 paper remaining, 0..65535 (100)
//   media N                 the media type word, 0..65535 (0x4801)
//   print_time MS           how long a job prints, 0..60000 (1000)
//   result CALL CODE        the result code of a call (0): CALL is init,
//                           search, fwinfo, check, paper, media, count,
//                           print, progress (a job's last callback) or temp
// Numbers are decimal or 0x hexadecimal. A malformed line is logged with
// its number and skipped.
#ifndef CPUSBXPKM_CONTROL_CONTROL_H
#define CPUSBXPKM_CONTROL_CONTROL_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace cpux {

enum Call { kCallInit, kCallSearch, kCallFwInfo, kCallCheck, kCallPaper, kCallMedia, kCallCount,
            kCallPrint, kCallProgress, kCallTemp, kCallCount_ };

struct Control {
  int printers;
  int32_t status;
  int32_t paper;
  int32_t media;
  int32_t print_time_ms;
  int32_t result[kCallCount_];
};

typedef void (*LogFn)(const char *line);

void control_default(Control *control);
void control_parse(Control *control, const char *text, size_t length, LogFn log);
// The defaults overlaid with the folder's control file, when there is one.
void control_load(const std::string &folder, Control *control, LogFn log);

}  // namespace cpux

#endif
