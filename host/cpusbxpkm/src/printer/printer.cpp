/*
 * Keeps the one printer of the process and plays its jobs on a background thread. Callers queue a
 * job under the mutex and wake the thread, which reports the start, waits out the print time,
 * counts a successful card and reports the end before it looks at the next job. Destroying the
 * printer stops the thread after the job in hand; jobs still queued get no callbacks.
 */
#include "printer/printer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cpux {

namespace {

void log_stderr(const char *line) { std::fprintf(stderr, "cpusbxpkm: %s\n", line); }

// Delivers the first job's progress, then takes it off the queue. The
// callbacks run without the lock, so they may call back into the library.
void run_first_job(Printer &p, std::unique_lock<std::mutex> &lock) {
  Job job = p.jobs.front();
  lock.unlock();
  if (job.progress) job.progress(CPUX_OK, 0, 0, job.argument, 0);
  lock.lock();
  // Gives up the lock while waiting; stop ends the wait early, so destruction need not sit out a
  // long print time.
  p.wake.wait_for(lock, std::chrono::milliseconds(job.print_time_ms), [&] { return p.stop; });
  // Counted before the last callback, so a caller that waits for that callback reads the new
  // totals.
  if (job.result == CPUX_OK) {
    p.total_prints++;
    p.paper_used++;
  }
  lock.unlock();
  if (job.progress) job.progress(job.result, 1, 100, job.argument, 0);
  lock.lock();
  p.jobs.pop_front();
}

void progress_loop(Printer *p) {
  std::unique_lock<std::mutex> lock(p->mutex);
  for (;;) {
    p->wake.wait(lock, [&] { return p->stop || !p->jobs.empty(); });
    if (p->stop) return;
    run_first_job(*p, lock);
  }
}

}  // namespace

const uint8_t kPrinterRecord[CPUX_RECORD_SIZE] = {'P', 'R', 'N', '-', '0', '0', '0', '0', '0', '1', 0x01, 0x00};

Printer::~Printer() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  wake.notify_all();
  if (thread.joinable()) thread.join();
}

Printer &printer() {
  static Printer instance;
  return instance;
}

std::string printer_folder() {
  const char *folder = std::getenv("KZM_PRINTER_DIR");
  return folder && *folder ? folder : ".";
}

Control printer_control() {
  Control control;
  control_load(printer_folder(), &control, log_stderr);
  return control;
}

bool is_our_printer(const uint8_t *record) {
  return record && std::memcmp(record, kPrinterRecord, CPUX_RECORD_SIZE) == 0;
}

void printer_start(Printer &p) {
  if (!p.thread.joinable()) p.thread = std::thread(progress_loop, &p);
}

void printer_queue(Printer &p, const Job &job) {
  printer_start(p);
  p.jobs.push_back(job);
  p.wake.notify_all();
}

}  // namespace cpux
