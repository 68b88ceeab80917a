// A client's timers, sorted by due time; among equal times the newest
// comes first.
#include "stm.h"

void timer_list_insert(ov3_timer **head, ov3_timer *node) {
  ov3_timer **at = head;
  while (*at && (*at)->due < node->due) at = &(*at)->next;
  node->next = *at;
  *at = node;
}

ov3_timer *timer_list_remove(ov3_timer **head, ov3_timer *node) {
  for (ov3_timer **at = head; *at; at = &(*at)->next) {
    if (*at != node) continue;
    *at = node->next;
    node->next = nullptr;
    return node;
  }
  return nullptr;
}
