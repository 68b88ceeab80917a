// The simulated printer: its record, the job queue and the thread that
// delivers the jobs' progress. A job shows the printing status from the
// moment it is accepted until its last callback has returned.
#ifndef CPUSBXPKM_PRINTER_PRINTER_H
#define CPUSBXPKM_PRINTER_PRINTER_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "control/control.h"
#include "cpusbxpkm.h"

namespace cpux {

struct Job {
  CPUAProgressFn progress;
  int argument;
  int32_t result;  // of the last callback
  int32_t print_time_ms;
};

struct Printer {
  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
  bool stop = false;
  std::deque<Job> jobs;  // the first one is printing
  int32_t total_prints = 0;
  int32_t paper_used = 0;
  ~Printer();
};

Printer &printer();
// The folder of cards and control file.
std::string printer_folder();
// The control file as it is now (logged to standard error).
Control printer_control();
extern const uint8_t kPrinterRecord[CPUX_RECORD_SIZE];
bool is_our_printer(const uint8_t *record);
// Starts the progress thread once; call under the lock.
void printer_start(Printer &p);
// Queues a job; call under the lock.
void printer_queue(Printer &p, const Job &job);

}  // namespace cpux

#endif
