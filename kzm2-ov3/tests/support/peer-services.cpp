// The peer's "services" and "pcbtracker" modules.
#include "peer-services.h"

#include "peer-periodic.h"

namespace ov3test {

namespace {

std::string attribute(const std::string &name, const std::string &value) {
  return value.empty() ? "" : " " + name + "=\"" + value + "\"";
}

std::string status_only(const std::string &module, int status) {
  return "<response><" + module + " status=\"" + std::to_string(status) + "\"/></response>";
}

void script(TestPeer &peer, const std::string &call, const std::string &document, PeerReply reply) {
  reply.document = document;
  peer.Script(call, reply);
}

}  // namespace

std::string ServicesDocument(const ServicesAnswer &a) {
  if (a.status) return status_only("services", a.status);
  std::string xml = "<response><services" + attribute("expire", a.expire) + attribute("mode", a.mode) + ">";
  if (a.product_domain >= 0)
    xml += "<product_domain __type=\"u8\">" + std::to_string(a.product_domain) + "</product_domain>";
  for (const auto &item : a.items) xml += "<item" + attribute("name", item.first) + attribute("url", item.second) + "/>";
  return xml + "</services></response>";
}

void ScriptServices(TestPeer &peer, const ServicesAnswer &answer, PeerReply reply) {
  script(peer, "services.get", ServicesDocument(answer), reply);
  // The services the directory starts after the tracker answer well unless
  // a test scripts them otherwise later.
  peer.Script("message.get", ModuleAnswer("message", 0, 3600));
  peer.Script("facility.get", ModuleAnswer("facility", 0, 3600, "<line><class __type=\"u8\">2</class></line>"));
  peer.Script("pcbevent.put", ModuleAnswer("pcbevent"));
  peer.Script("apsmanager.getstat", ModuleAnswer("apsmanager", 0, 1800));
}

ServicesAnswer PeerDirectory(const TestPeer &peer, const std::vector<std::string> &names) {
  ServicesAnswer answer;
  for (const std::string &name : names) answer.items.emplace_back(name, peer.Url("/svc/"));
  return answer;
}

std::string TrackerDocument(const TrackerAnswer &a) {
  if (a.status) return status_only("pcbtracker", a.status);
  std::string xml = "<response><pcbtracker";
  for (const auto &attr : a.attributes) xml += attribute(attr.first, attr.second);
  return xml + "/></response>";
}

void ScriptTracker(TestPeer &peer, const TrackerAnswer &answer, PeerReply reply) {
  script(peer, "pcbtracker.alive", TrackerDocument(answer), reply);
}

std::vector<PeerRequest> RequestsOf(TestPeer &peer, const std::string &call) {
  std::vector<PeerRequest> found;
  for (const PeerRequest &r : peer.Requests())
    if (r.call == call) found.push_back(r);
  return found;
}

}  // namespace ov3test
