// The request machine's way to a loopback game server, as its tests and
// the scenes' tests over it set it up once for a program: the platform
// core booted, a partner device linked to a board simulator whose server
// connection is up, and the game server program trusted by the client.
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

struct LoopbackGameServer {
  static constexpr const char *kModel = "KZM";

  // keep_records: the server's demo mode, its records in the folder's
  // "records.sqlite".
  LoopbackGameServer(std::string token, std::string secret, bool keep_records = false)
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
  ~LoopbackGameServer() {
    OvmServ::Shutdown();
    ReleaseInstance();
  }
  LoopbackGameServer(const LoopbackGameServer &) = delete;
  LoopbackGameServer &operator=(const LoopbackGameServer &) = delete;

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

  kzm_test::booted_core core{32u << 20};
  kzm_test::host_folder folder{"network-loopback"};
  std::string token, secret;
  std::unique_ptr<mirt_test::BoardSim> sim;
  MirtINTRDevice device;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server;
  bool linked = false;
};

}  // namespace network_testing

#endif
