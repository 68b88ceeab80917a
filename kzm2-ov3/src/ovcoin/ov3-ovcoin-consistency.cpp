// The consistency walk over the option definitions, at boot and after the
// option document was read again.
#include <cstdio>
#include <cstring>

#include "kzm-log.h"
#include "services.h"
#include "ovcoin-option.h"

namespace {

// Walks the definition tree from /ovcoin downwards, depth first, and checks each node that has a
// "type" child. For such an option the consume parameters are resolved, its event is registered
// with the client and, for kind 1, its article id is collected. The first refusal ends the whole
// walk, and the caller's refusal mode is passed along to every report.
constexpr const char *kModule = "ov3-ovcoin";
constexpr const char *kOp = "check_consistency";

// What stays the same over the recursion. articles may be null, in which case no ids are
// collected.
struct walk {
  const ovcoin_option_docs *docs;
  ov3_client *client;
  hashmap *articles;
  ovcoin_refusal refusal;
};

int32_t check_option(const walk &w, property_node type_node, const char *path) {
  char type[16];
  int32_t read = property_node_read(type_node, PROP_TYPE_STR, type, sizeof type);
  if (read < 0) return ovcoin_refuse(w.refusal, "%s: failed to read type of %s (%d)", kOp, path, (int)read);
  if (std::strcmp(type, "consume") != 0 && std::strcmp(type, "iconsume") != 0)
    return ovcoin_refuse(w.refusal, "%s: %s: unknown type %s", kOp, path, type);
  ovcoin_consume_param p{};
  if (ovcoin_get_consume_param(w.docs, kOp, path, &p, w.refusal) < 0) return -16;
  log_misc(kModule, "%s: %s: %s, %s, %d, %d, %d.", kOp, type, path, p.event, p.slot, p.price, p.value);
  // Reached only after the parameters were resolved, so a refused option registers no event.
  ov3_evt_add_event(w.client, p.event);
  if (p.kind == 1 && w.articles && hashmap_put(w.articles, p.ref, nullptr, nullptr) < 0)
    return ovcoin_refuse(w.refusal, "%s: %s: no memory for the article id.", kOp, path);
  return 0;
}

int32_t check_children(const walk &w, property_node node, const char *path) {
  for (property_node child = property_node_traversal(node, PROP_TRAVERSE_CHILD); child;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    char name[37], child_path[64];
    int32_t named = property_node_name(child, name, sizeof name);
    if (named < 0) return ovcoin_refuse(w.refusal, "%s: property_node_name() failed(%d).", kOp, (int)named);
    // A cut path would name another node, so 64 characters or more are refused. "/ovcoin" and a
    // 36-character name make 44, which leaves 18 for a further name.
    if (std::snprintf(child_path, sizeof child_path, "%s/%s", path, name) >= (int)sizeof child_path)
      return ovcoin_refuse(w.refusal, "%s: path too long.", kOp);
    log_misc(kModule, "%s: path: %s", kOp, child_path);
    // Nodes without a type are plain groups: they are not checked, but their children are still
    // visited.
    property_node type = property_search(nullptr, child, "type");
    if (type && check_option(w, type, child_path) < 0) return -16;
    if (check_children(w, child, child_path) < 0) return -16;
  }
  return 0;
}

}  // namespace

int32_t ovcoin_check_consistency(const ovcoin_option_docs *docs, ov3_client *client, hashmap *articles,
                                 ovcoin_refusal refusal) {
  walk w = {docs, client, articles, refusal};
  property_node root = docs->definitions ? property_search(docs->definitions, nullptr, "/ovcoin") : nullptr;
  if (!root) return ovcoin_refuse(refusal, "%s: /ovcoin not found.", kOp);
  return check_children(w, root, "/ovcoin");
}
