// The request machine's loopback: the core booted, the board simulator
// giving the partner board's server connection, and the loopback game
// server on an ephemeral port trusted by the transport. One per test
// program; Start gives a fresh machine on the server's endpoint.
#ifndef NETWORK_TESTS_GAMESERVER_LOOPBACK_H
#define NETWORK_TESTS_GAMESERVER_LOOPBACK_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "gameserver-process.h"
#include "kzm-test-core.h"
#include "ovm-serv.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"

namespace network_test {

struct GameServerLoopback {
  static constexpr const char *kModel = "KZM";
  static constexpr const char *kToken = "machine-token";
  static constexpr const char *kSecret = "machine-secret-0123456789";

  kzm_test::booted_core core{32u << 20};
  std::string folder;
  std::unique_ptr<mirt_test::BoardSim> sim;
  MirtINTRDevice device;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server;
  bool linked = false;

  explicit GameServerLoopback(const std::string &name) : folder(testing::TempDir() + name) {
    std::system(("mkdir -p " + folder).c_str());
    sim = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    if (!device.Init() || device.StartLink() != 0) return;
    int result = -1;
    mirt_test::WaitFor([&] { return (result = device.PollLink()) != -1; });
    linked = result == 0 && mirt_test::WaitFor([&] {
               device.Update();
               return IsConnectServer();
             });
    server = std::make_unique<kzm_gameserver::GameServerProcess>(kModel, kToken, kSecret, "", folder + "/log.jsonl");
    TrustedCertSet_Add(server->Sha1(), server->Md5());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(server->CaFile());
  }
  void Start() {
    OvmServ::Init();
    OvmServ::SetJrpcEndpoint(kModel, server->Url().c_str(), kToken, kSecret);
  }
  // The answer table of the rows given.
  bool Answers(const std::string &rows) {
    std::string path = folder + "/answers.xml";
    std::ofstream(path) << "<answers>" << rows << "</answers>";
    return server->LoadAnswers(path);
  }
  ~GameServerLoopback() {
    OvmServ::Shutdown();
    ReleaseInstance();
  }
};

}  // namespace network_test

#endif
