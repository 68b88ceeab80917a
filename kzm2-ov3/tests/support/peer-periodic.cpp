// Answers and request readers of the periodic services; see peer-periodic.h.
#include "peer-periodic.h"

#include <cstdlib>

namespace ov3test {

const char *const kPeriodicModules[4] = {"pcbevent", "message", "facility", "apsmanager"};

PeerReply ModuleAnswer(const std::string &module, int status_code, unsigned expire,
                       const std::string &body) {
  PeerReply reply;
  std::string attributes = " status=\"" + std::to_string(status_code) + "\"";
  if (expire) attributes += " expire=\"" + std::to_string(expire) + "\"";
  reply.document = "<response><" + module + attributes + ">" + body + "</" + module + "></response>";
  return reply;
}

PeerReply FaultAnswer(const std::string &module, int fault) {
  PeerReply reply;
  reply.document = "<response fault=\"" + std::to_string(fault) + "\"><" + module + "/></response>";
  return reply;
}

PeerReply HttpError(int http_status) {
  PeerReply reply;
  reply.http_status = http_status;
  return reply;
}

PeerReply Malformed() {
  PeerReply reply;
  reply.raw_body = "<response><not closed";
  return reply;
}

std::string MessageItems(const std::vector<PeerMessage> &items) {
  std::string body;
  for (const PeerMessage &m : items)
    body += "<item name=\"" + m.name + "\" start=\"" + std::to_string(m.start) + "\" end=\"" +
            std::to_string(m.end) + "\" data=\"" + m.data + "\"/>";
  return body;
}

std::vector<std::string> EventNames(const PeerRequest &request) {
  std::vector<std::string> names;
  const std::string &doc = request.document;
  for (size_t at = doc.find("<item"); at != std::string::npos; at = doc.find("<item", at + 1)) {
    size_t name = doc.find("<name", at);
    size_t open = doc.find('>', name);
    size_t close = doc.find("</name>", open);
    if (name == std::string::npos || open == std::string::npos || close == std::string::npos) break;
    names.push_back(doc.substr(open + 1, close - open - 1));
  }
  return names;
}

long EventSeq(const PeerRequest &request) {
  const std::string &doc = request.document;
  size_t seq = doc.find("<seq");
  if (seq == std::string::npos) return -1;
  return std::strtol(doc.c_str() + doc.find('>', seq) + 1, nullptr, 10);
}

}  // namespace ov3test
