// Camera nodes of play works and the camera records of timelines that
// fill them.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-play-work.h"

// Keeps a play work's camera nodes in a doubly linked list sorted by rising id, and applies camera
// records to them. The lookup creates a missing node zeroed and in its place, so ixa_place_camera
// can update any id, make it current and answer its field of view in radians.
ixa_camera_node *ixa_play_work_camera_node(ixa_play_work *w, uint16_t id) {
  ixa_camera_node *before = nullptr, *at = w->camera_nodes;
  while (at && at->id < id) before = at, at = at->next;
  if (at && at->id == id) return at;
  auto *n = static_cast<ixa_camera_node *>(ixa_alloc(sizeof(ixa_camera_node)));
  memset(n, 0, sizeof *n);
  n->id = id;
  n->prev = before;
  n->next = at;
  if (at) at->prev = n;
  if (before) before->next = n;
  else w->camera_nodes = n;
  return n;
}

void ixa_play_work_delete_camera(ixa_play_work *w) {
  for (ixa_camera_node *n = w->camera_nodes, *next; n; n = next) {
    next = n->next;
    ixa_free(n);
  }
  w->camera_nodes = w->camera = nullptr;
}

static float twips(const uint8_t *p, uint32_t at) { return (float)(int32_t)ixa_get_u32(p, at) * 0.05f; }

float ixa_place_camera(ixa_play_work *w, const ixa_tag *tag) {
  const uint8_t *b = tag->body;
  uint32_t length = ixa_tag_length(tag);
  if (length < 4) return 0;
  uint16_t flags = ixa_get_u16(b, 0);
  // With both flags the body needs 4 + 12 + 4 = 20 bytes; a shorter one changes nothing.
  uint32_t need = 4 + ((flags & 1) ? 12 : 0) + ((flags & 2) ? 4 : 0);
  if (length < need) return 0;
  ixa_camera_node *n = ixa_play_work_camera_node(w, ixa_get_u16(b, 2));
  n->valid = 1;
  // Distance is read first because the position's depth adds it; without flag 2 the node's earlier
  // distance counts.
  if (flags & 2) n->distance = twips(b, (flags & 1) ? 16 : 4);
  if (flags & 1) {
    float x = twips(b, 4), y = twips(b, 8);
    n->position[0] = x, n->position[1] = y, n->position[2] = n->distance + twips(b, 12);
    n->projection[0] = 2 * x, n->projection[1] = 2 * y;
  }
  // Must precede the switch of w->camera: a change of camera carries the old projection over.
  if (w->camera && w->camera != n) memcpy(n->projection, w->camera->projection, sizeof n->projection);
  w->camera = n;
  bool none = n->projection[0] == 0 && n->distance == 0;
  n->field_of_view = none ? 0 : 2 * atan2f(n->projection[0] / 2, n->distance);
  return n->field_of_view;
}
