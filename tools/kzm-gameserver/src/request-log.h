// The request log's lines, one JSON object each, bounded in size whatever
// a client sends: a body past kLogBodyBytes is logged by its size alone,
// the path and each header value are cut to kLogValueBytes and at most
// kLogHeaders headers are logged, each cut said in the line. The
// "Authorization" value is logged by its length alone.
#ifndef KZM_GAMESERVER_REQUEST_LOG_H
#define KZM_GAMESERVER_REQUEST_LOG_H

#include <httplib.h>

#include <string>

#include "gameserver.h"

namespace kzm_gameserver {

constexpr size_t kLogBodyBytes = 64u << 10;
constexpr size_t kLogValueBytes = 1024;
constexpr size_t kLogHeaders = 64;

// A request the handler checked: "path", "headers", "envelope" (or "cut"),
// "authorization", "signature", "tls" and, when refused, "refused".
std::string RequestLogLine(const httplib::Request &request, const RequestCheck &check);
// A request the library refused before the handler ran.
std::string RefusalLogLine(const httplib::Request &request, const std::string &reason);

}  // namespace kzm_gameserver

#endif
