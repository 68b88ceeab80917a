#include "ovcoin-peer.h"

namespace ov3test {
namespace {

std::string node(const char *type, const std::string &name, const std::string &value) {
  return "<" + name + " __type=\"" + type + "\">" + value + "</" + name + ">";
}
std::string s32(const std::string &name, int v) { return node("s32", name, std::to_string(v)); }
std::string u8(const std::string &name, int v) { return node("u8", name, std::to_string(v)); }
std::string str(const std::string &name, const std::string &v) { return node("str", name, v); }

std::string values(const std::string &name, int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += ' ';
    text += std::to_string(i * 10);
  }
  return "<" + name + " __type=\"s32\" __count=\"" + std::to_string(n) + "\">" + text + "</" + name + ">";
}

std::string topic(bool range) {
  return "<topic>" + str("sumdate", "2026-12-17") + (range ? str("sumfrom", "2026-12-10") + str("sumto", "2026-12-16") : "");
}

std::string logs() {
  std::string out = u8("processing", 0);
  out += "<last7days>" + topic(true) + s32("today", 1) + s32("average", 2) + s32("total", 3) +
         "</topic><summary>" + values("items", 7) + "</summary></last7days>";
  out += "<last52weeks>" + topic(true) + "</topic><summary>" + values("items", 52) + "</summary></last52weeks>";
  out += "<eachday>" + topic(true) + "</topic><summary>" + values("items", 7) + "</summary></eachday>";
  out += "<eachhour>" + topic(true) + "</topic><summary>" + values("items", 24) + "</summary></eachhour>";
  out += "<detail>" + topic(false) + "</topic><history>";
  for (int i = 0; i < 3; ++i)
    out += "<item>" + str("date", "2026-12-17 10:00:0" + std::to_string(i)) + s32("consume", 100) + s32("service", 0) +
           str("cardtype", "C02") + str("cardno", "****0042") + str("title", "PLAY") + str("systemid", "SYS") + "</item>";
  out += "</history></detail>";
  out += "<lastmonths>" + topic(true) + "</topic><summary><item>" + s32("year", 2026) + s32("month", 12) +
         values("items", 17) + "</item><item>" + s32("year", 2026) + s32("month", 11) + values("items", 30) +
         "</item></summary></lastmonths>";
  return out;
}

}  // namespace

PeerReply OvcoinReply(const std::string &children, int status) {
  PeerReply reply;
  reply.document = "<response><ovcoin status=\"" + std::to_string(status) + "\">" + children + "</ovcoin></response>";
  return reply;
}

std::string OvcoinConsumed(int acstatus, int balance, int autocharge) {
  return u8("acstatus", acstatus) + u8("autocharge", autocharge) + s32("balance", balance);
}

std::string OvcoinFields(const std::string &method) {
  if (method == "checkin")
    return node("s16", "sequence", "1") + u8("acstatus", 0) + str("acid", "ACCOUNT01") + str("acname", "PLAYER") +
           s32("balance", kPeerBalance) + str("sessid", kPeerSessid) + u8("inshopcharge", 1) + s32("point", 12);
  if (method == "consume") return OvcoinConsumed(0, kPeerBalance - 100);
  if (method == "getbalance") return u8("acstatus", 0) + s32("balance", kPeerBalance);
  if (method == "getecstatus") return "<item>" + str("ectype", "E1") + u8("ecstatus", 1) + "</item>";
  if (method == "opcheckin") return str("sessid", kPeerSessid);
  if (method == "getlog") return logs();
  if (method == "getpricelist")
    return "<pricelist><info>" + node("time", "basetime", "1700000000") + s32("expire", 600) + s32("refresh", 120) +
           s32("revision", 0) + str("hash", "H0") + "</info></pricelist>";
  return "";
}

std::string OvcoinWithout(const std::string &fields, const std::string &name) {
  std::string out = fields;
  size_t from = out.find("<" + name + " ");
  if (from == std::string::npos) from = out.find("<" + name + ">");
  size_t to = out.find("</" + name + ">");
  if (from == std::string::npos || to == std::string::npos) return out;
  return out.erase(from, to + name.size() + 3 - from);
}

void ScriptOvcoin(TestPeer &peer) {
  for (const char *method : {"checkin", "checkout", "consume", "getbalance", "getecstatus", "touch", "opchpass",
                             "opcheckin", "opcheckout", "getlog", "getpricelist"})
    peer.Script(std::string("ovcoin.") + method, OvcoinReply(OvcoinFields(method)));
}

}  // namespace ov3test
