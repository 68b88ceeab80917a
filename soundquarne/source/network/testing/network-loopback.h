// The request machine against the loopback game server, with the board
// simulator giving the partner board's server connection, for the tests of
// the machine and of the scenes that send requests through it. The
// program boots the core first. Link network-testing, kzm-gameserver-process
// and mirt-sim-client; depend on kzm-gameserver and board-sim.
#ifndef NETWORK_TESTING_NETWORK_LOOPBACK_H
#define NETWORK_TESTING_NETWORK_LOOPBACK_H

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "gameserver-process.h"
#include "ovm-serv.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"

namespace network_test {

class Loopback {
 public:
  explicit Loopback(const std::string &folder) : folder_(folder) {
    std::system(("mkdir -p " + folder_).c_str());
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    if (!device_.Init() || device_.StartLink() != 0) return;
    int result = -1;
    mirt_test::WaitFor([&] { return (result = device_.PollLink()) != -1; });
    linked_ = result == 0 && mirt_test::WaitFor([&] {
                device_.Update();
                return IsConnectServer();
              });
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kModel, kToken, kSecret, "", folder_ + "/log.jsonl");
    TrustedCertSet_Add(server_->Sha1(), server_->Md5());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(server_->CaFile());
  }
  ~Loopback() {
    OvmServ::Shutdown();
    ReleaseInstance();
  }
  Loopback(const Loopback &) = delete;
  Loopback &operator=(const Loopback &) = delete;

  bool Ready() const { return linked_ && server_ && server_->Started(); }
  // A fresh machine on the server's endpoint.
  void Start() {
    OvmServ::Init();
    OvmServ::SetJrpcEndpoint(kModel, server_->Url().c_str(), kToken, kSecret);
  }
  // Replaces the server's answer table by these <answer> rows.
  bool Answers(const std::string &rows) {
    std::string path = folder_ + "/answers.xml";
    std::ofstream(path) << "<answers>" << rows << "</answers>";
    return server_->LoadAnswers(path);
  }
  kzm_gameserver::GameServerProcess &Server() { return *server_; }
  const std::string &Folder() const { return folder_; }

 private:
  static constexpr char kModel[] = "KZM";
  static constexpr char kToken[] = "machine-token";
  static constexpr char kSecret[] = "machine-secret-0123456789";

  std::string folder_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  MirtINTRDevice device_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  bool linked_ = false;
};

}  // namespace network_test

#endif
