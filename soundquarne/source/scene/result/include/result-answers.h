// What the event save's answer tells the total result: the player's
// standing in the running rankings, the goods campaign's points and
// tickets. The request machine hands the answer to ReadTotalResultAnswer
// only; without an answer (or for a guest) every value reads 0 and the
// lists are empty. Main thread only.
#ifndef RESULT_ANSWERS_H
#define RESULT_ANSWERS_H

#include <cstdint>
#include <vector>

#include "kzm-property.h"

struct RankingEntry {
  int32_t rankingId;
  int64_t value;
  int32_t rank;
};

struct TicketGetValues {
  int32_t current_ticket, add_ticket;
};

struct QuarnFactoryValues {
  int32_t current_point, current_ticket, add_point, add_ticket;
};

// The rankings of the last answer, in answer order.
const std::vector<RankingEntry> &GetRankingEntryList();
// Empties the list, then appends one entry per "something" node below the
// node given (none for null).
void ReadRankingAnswer(property_node answer);
// The child "value" of any numeric type as a signed 64-bit integer. The
// bytes written (8), or a negative code after the warning; the value is 0
// on failure, so no entry keeps another's score.
int32_t ReadNodeValueAsInt64(property_node node, int64_t *value);

// "ticket_get" below the answer; all 0 for null or a missing node.
void ReadTicketGet(property_node answer);
const TicketGetValues &GetTicketGetValues();
// "quarn_factory/info" below the answer; all 0 for null or a missing node.
void ReadQuarnFactory(property_node answer);
const QuarnFactoryValues &GetQuarnFactoryValues();

// The event save's answer handler: every reader above; true.
bool ReadTotalResultAnswer(property_node answer);

#endif
