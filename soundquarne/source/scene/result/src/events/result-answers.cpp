// The event save's answer readers and the values they keep for the
// ranking, point and ticket windows.
#include "result-answers.h"

#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

// Copies fields of the answer's property tree into three holders that the windows read through
// const accessors. Each reader clears its holder first, so a missing node leaves zeros or an empty
// list instead of the previous answer's values; windows pass null to get exactly that. The
// accessors return the live storage, so reading a new answer changes what earlier references show.
std::vector<RankingEntry> g_rankingEntries;
TicketGetValues g_ticketGet;
QuarnFactoryValues g_quarnFactory;

// A field that is absent keeps the 0 it was cleared to.
void ReadAnswerField(property_node node, const char *name, int32_t *value) {
  // Skipping a null node here lets callers pass on a failed lookup without testing it.
  if (node) ReadPropertyS32(nullptr, node, name, value);
}

}  // namespace

const std::vector<RankingEntry> &GetRankingEntryList() { return g_rankingEntries; }

int32_t ReadNodeValueAsInt64(property_node node, int64_t *value) {
  int32_t rc = ReadPropertyS64(nullptr, node, "value", value);
  // The result code is returned as well, so a caller can tell a real 0 from a failed read.
  if (rc <= 0) *value = 0;
  return rc;
}

void ReadRankingAnswer(property_node answer) {
  g_rankingEntries.clear();
  property_node node = answer ? FindPropertyNode(answer, "something") : nullptr;
  // Walks the siblings of the same name; an entry with missing fields is still added, with zeros
  // in them.
  for (; node; node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME)) {
    RankingEntry entry = {};
    ReadAnswerField(node, "ranking_id", &entry.rankingId);
    ReadNodeValueAsInt64(node, &entry.value);
    ReadAnswerField(node, "rank", &entry.rank);
    g_rankingEntries.push_back(entry);
  }
}

void ReadTicketGet(property_node answer) {
  g_ticketGet = {};
  property_node node = answer ? FindPropertyNode(answer, "ticket_get") : nullptr;
  ReadAnswerField(node, "current_ticket", &g_ticketGet.current_ticket);
  ReadAnswerField(node, "add_ticket", &g_ticketGet.add_ticket);
}

const TicketGetValues &GetTicketGetValues() { return g_ticketGet; }

void ReadQuarnFactory(property_node answer) {
  g_quarnFactory = {};
  property_node node = answer ? FindPropertyNode(answer, "quarn_factory/info") : nullptr;
  ReadAnswerField(node, "current_point", &g_quarnFactory.current_point);
  ReadAnswerField(node, "current_ticket", &g_quarnFactory.current_ticket);
  ReadAnswerField(node, "add_point", &g_quarnFactory.add_point);
  ReadAnswerField(node, "add_ticket", &g_quarnFactory.add_ticket);
}

const QuarnFactoryValues &GetQuarnFactoryValues() { return g_quarnFactory; }

bool ReadTotalResultAnswer(property_node answer) {
  // All three readers run for each answer, so a section it lacks is reset too.
  ReadQuarnFactory(answer);
  ReadTicketGet(answer);
  ReadRankingAnswer(answer);
  return true;
}
