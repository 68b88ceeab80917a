// The LAN-test network: a user and network namespace made at program start
// holding a bridge (10.77.0.1/24, the test process's own interface), and
// one namespace per cabinet joined to the bridge by a veth pair with the
// address 10.77.0.N. Nothing here touches the host's interfaces.
#ifndef OV3_LAN_NETNS_H
#define OV3_LAN_NETNS_H

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace ov3lan {

// Index of the bridge in the interface table of the test process.
constexpr unsigned kBridgeIface = 1;
// Index of a cabinet's veth end in its own interface table.
constexpr unsigned kCabinetIface = 1;

// Sets up the namespaces; called once by main before anything starts a thread.
void SetUpNetwork();
// Empty when the network exists, else why it could not be made.
const std::string &SkipReason();
// "10.77.0.N".
std::string Address(int n);

#define OV3_LAN_REQUIRED()                                                      \
  do {                                                                          \
    if (!ov3lan::SkipReason().empty()) {                                        \
      std::printf("skipped: %s\n", ov3lan::SkipReason().c_str());               \
      GTEST_SKIP() << ov3lan::SkipReason();                                     \
    }                                                                           \
  } while (0)

// One cabinet program in its own namespace at 10.77.0.n.
class Cabinet {
 public:
  Cabinet(int n, const std::string &dir);
  ~Cabinet();
  Cabinet(const Cabinet &) = delete;
  Cabinet &operator=(const Cabinet &) = delete;

  bool Started() const { return pid_ > 0; }
  // Sends one command line and returns the result lines.
  std::vector<std::string> Call(const std::string &line);
  std::string One(const std::string &line);
  // Calls until pred holds for the result or about limit_ms have passed.
  template <typename Pred>
  bool CallUntil(const std::string &line, Pred pred, int limit_ms = 20000) {
    for (int waited = 0; waited <= limit_ms; waited += 50) {
      if (pred(Call(line))) return true;
      Pause(50);
    }
    return false;
  }
  std::string Log() const;
  // The program's logger writes its lines a little after the work they
  // tell of: waits until the log holds text or about limit_ms have passed.
  bool LogShows(const std::string &text, int limit_ms = 20000) const;
  // Ends the program at once, as a power cut would; its files stay.
  void Kill();
  static void Pause(int ms);

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  FILE *from_ = nullptr;
  std::string dir_;
};

}  // namespace ov3lan

#endif
