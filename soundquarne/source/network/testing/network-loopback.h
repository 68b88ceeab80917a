// The request machine's way to a loopback game server, as its tests and
// the scenes' tests over it set it up once for a program: the platform
// core booted (or, for a program that boots it itself, left to it), a
// partner device linked to a board simulator whose server connection is
// up, and the game server program trusted by the client.
// Link network-testing, kzm-gameserver-process, mirt-sim-client, util and
// kzm-test-core, and depend on kzm-gameserver and board-sim.
#ifndef NETWORK_TESTING_NETWORK_LOOPBACK_H
#define NETWORK_TESTING_NETWORK_LOOPBACK_H

#include <fstream>
#include <memory>
#include <string>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "gameserver-process.h"
#include "kzm-test-core.h"
#include "kzm-test-folder.h"
#include "ovm-serv.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"

namespace network_testing {

struct LoopbackOnBootedCore {
  static constexpr const char *kModel = "KZM";

  // keep_records: the server's demo mode, its records in the folder's
  // "records.sqlite".
  LoopbackOnBootedCore(std::string token, std::string secret, bool keep_records = false)
      : token(std::move(token)), secret(std::move(secret)) {
    sim = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    if (!device.Init() || device.StartLink() != 0) return;
    int result = -1;
    mirt_test::WaitFor([&] { return (result = device.PollLink()) != -1; });
    linked = result == 0 && mirt_test::WaitFor([&] {
               device.Update();
               return IsConnectServer();
             });
    server = std::make_unique<kzm_gameserver::GameServerProcess>(
        kModel, this->token, this->secret, "", folder.file("requests.log"),
        keep_records ? folder.file("records.sqlite") : "");
    TrustedCertSet_Add(server->Sha1(), server->Md5());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(server->CaFile());
  }
  ~LoopbackOnBootedCore() {
    OvmServ::Shutdown();
    ReleaseInstance();
  }
  LoopbackOnBootedCore(const LoopbackOnBootedCore &) = delete;
  LoopbackOnBootedCore &operator=(const LoopbackOnBootedCore &) = delete;

  // The server's answer table: the rows given.
  bool Answers(const std::string &rows) {
    std::string path = folder.file("answers.xml");
    std::ofstream(path) << "<answers>" << rows << "</answers>";
    return server->LoadAnswers(path);
  }

  // A fresh machine on the server's endpoint.
  void StartMachine() {
    OvmServ::Init();
    OvmServ::SetJrpcEndpoint(kModel, server->Url().c_str(), token.c_str(), secret.c_str());
  }

  bool Ready() const { return linked && server && server->Started(); }

  kzm_test::host_folder folder{"network-loopback"};
  std::string token, secret;
  std::unique_ptr<mirt_test::BoardSim> sim;
  MirtINTRDevice device;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server;
  bool linked = false;
};

// The core is the first base, so it is booted before the loopback is made
// and shut down after it is gone.
struct BootedCore {
  kzm_test::booted_core core{32u << 20};
};
struct LoopbackGameServer : BootedCore, LoopbackOnBootedCore {
  using LoopbackOnBootedCore::LoopbackOnBootedCore;
};

}  // namespace network_testing

#endif
