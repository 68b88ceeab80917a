// The game-server request machine as the game data store meets it, until
// the requests themselves are built: requests are answered from a script
// (request kind -> answer document, or failure). An unscripted request is
// not queued: its Start answers false and its status reads 0xffff. Answers
// go into the data objects only through the answer handlers, in the order
// the real handlers use.
#ifndef NETWORK_STANDIN_OVM_SERV_H
#define NETWORK_STANDIN_OVM_SERV_H

#include <cstdint>
#include <string>

#include "kzm-property.h"

class OvmServ {
 public:
  static constexpr int32_t kRequestCommon = 6;

  // One step: the queued request, if any, gets its scripted answer.
  static void Update();
  static bool StartCommon();
  static int32_t GetCommonState();
  // The common answer: the common data is reset, then reads the node; the
  // music database takes the day's overrides from it.
  static bool OnCommonAnswer(property_node answer);

  // Scripting. document: a property document whose top node is the answer.
  static void ScriptAnswer(int32_t kind, const std::string &document);
  static void ScriptFailure(int32_t kind);
  static void ClearScript();
  // Lets the common data start and poll its request through this machine.
  static void InstallCommonHooks();
};

#endif
