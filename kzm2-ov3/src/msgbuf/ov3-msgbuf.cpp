// The library's message buffer: the message service writes a whole answer's
// messages into the back half and switches; lookups read the front half.
#include <atomic>

#include "msgbuf.h"
#include "ov3-core.h"

namespace {

struct msg_item {
  msg_item *next;
  const char *name;
  const char *data;
  int32_t start;
  int32_t end;
};

std::atomic<dblbuf *> g_buf{nullptr};
int32_t g_writing = -1;  // the half the single writer holds

struct Match {
  const msg_item *item = nullptr;
  int64_t chain_end = 0;
};

// The started message with the latest start, its chain ending with the
// latest end among the started ones.
Match started_message(const msg_item *list, const char *name, int64_t now) {
  Match m;
  for (const msg_item *i = list; i; i = i->next) {
    if (std_strcmp(i->name, name) != 0 || i->end <= now || i->start > now) continue;
    if (!m.item || i->start >= m.item->start) m.item = i;
    if (i->end > m.chain_end) m.chain_end = i->end;
  }
  return m;
}

// The message starting first (on equal starts the later one in the list);
// its chain takes in the messages starting with it and ending no earlier.
Match next_message(const msg_item *list, const char *name, int64_t now) {
  Match m;
  for (const msg_item *i = list; i; i = i->next) {
    if (std_strcmp(i->name, name) != 0 || i->end <= now) continue;
    if (!m.item || i->start <= m.item->start) m.item = i;
  }
  if (!m.item) return m;
  m.chain_end = m.item->end;
  for (const msg_item *i = list; i; i = i->next) {
    if (std_strcmp(i->name, name) != 0 || i->end <= now) continue;
    if (i->start <= m.item->start && i->end >= m.item->end && i->end > m.chain_end)
      m.chain_end = i->end;
  }
  return m;
}

Match find(const msg_item *list, const char *name, int64_t now, int32_t lookahead) {
  Match m = started_message(list, name, now);
  if (m.item) return m;
  m = next_message(list, name, now);
  if (!m.item || lookahead < 0) return {};
  if (lookahead > 0 && m.item->start > now + lookahead) return {};
  return m;
}

void give(const Match &m, int64_t now, int32_t *until_start, int32_t *until_end,
          int32_t *until_chain_end, char *text, int32_t size, int32_t *length) {
  if (until_start) *until_start = m.item->start > now ? (int32_t)(m.item->start - now) : 0;
  if (until_end) *until_end = (int32_t)(m.item->end - now);
  if (until_chain_end) *until_chain_end = (int32_t)(m.chain_end - now);
  int32_t copied = 0;
  if (text && size > 0) {
    std_strlcpy(text, m.item->data, size);
    copied = (int32_t)std_strlen(text);
  }
  if (length) *length = copied;
}

}  // namespace

int32_t ov3_msgbuf_create(uint32_t size) {
  dblbuf *buf = dblbuf_new(size);
  if (!buf) return -1;
  dblbuf_free(g_buf.exchange(buf));
  g_writing = -1;
  return 0;
}

void ov3_msgbuf_destroy(void) {
  dblbuf_free(g_buf.exchange(nullptr));
  g_writing = -1;
}

int32_t ov3_msgbuf_begin(void) {
  dblbuf *buf = g_buf.load();
  if (!buf || g_writing >= 0) return -1;
  g_writing = dblbuf_acquire(buf, true);
  return g_writing < 0 ? -1 : 0;
}

int32_t ov3_msgbuf_add(const char *name, int32_t start, int32_t end, const char *data) {
  dblbuf *buf = g_buf.load();
  if (!buf || g_writing < 0) return -1;
  auto *item = static_cast<msg_item *>(dblbuf_alloc(buf, g_writing, sizeof(msg_item)));
  if (!item) return -1;
  item->name = dblbuf_strdup(buf, g_writing, name);
  item->data = dblbuf_strdup(buf, g_writing, data ? data : "");
  if (!item->name || !item->data) return -1;
  item->start = start;
  item->end = end;
  item->next = static_cast<msg_item *>(dblbuf_head(buf, g_writing));
  dblbuf_set_head(buf, g_writing, item);
  return 0;
}

void ov3_msgbuf_end(bool commit) {
  dblbuf *buf = g_buf.load();
  if (!buf || g_writing < 0) return;
  if (commit) {
    // Items were pushed at the head: turn the list back into answer order.
    msg_item *reversed = nullptr;
    for (auto *i = static_cast<msg_item *>(dblbuf_head(buf, g_writing)); i;) {
      msg_item *next = i->next;
      i->next = reversed;
      reversed = i;
      i = next;
    }
    dblbuf_set_head(buf, g_writing, reversed);
  }
  dblbuf_release(buf, g_writing, DBLBUF_WRITER | (commit ? DBLBUF_SWITCH : 0));
  g_writing = -1;
}

int32_t ov3_msgbuf_lookup(const char *name, uint32_t now, int32_t lookahead, int32_t *until_start,
                          int32_t *until_end, int32_t *until_chain_end, char *text, int32_t size,
                          int32_t *length) {
  dblbuf *buf = g_buf.load();
  if (!buf || !name) return 0;
  int32_t half = dblbuf_acquire(buf, false);
  if (half < 0) return 0;
  Match m = find(static_cast<const msg_item *>(dblbuf_head(buf, half)), name, now, lookahead);
  if (m.item) give(m, now, until_start, until_end, until_chain_end, text, size, length);
  dblbuf_release(buf, half, 0);
  return m.item ? 1 : 0;
}

int32_t ov3_msgbuf_dump(property_node parent) {
  dblbuf *buf = g_buf.load();
  property_node root = property_node_create(nullptr, parent, PROP_TYPE_VOID, "msgbuf");
  if (!root) return -1;
  int32_t half = buf ? dblbuf_acquire(buf, false) : -1;
  if (half < 0) return 0;
  // One "item" per message in list order: a name like "item.0" needs the
  // documents' extended names, which the compact form cannot hold.
  for (auto *i = static_cast<const msg_item *>(dblbuf_head(buf, half)); i; i = i->next) {
    property_node node = property_node_create(nullptr, root, PROP_TYPE_VOID, "item");
    if (!node) break;
    property_node_create(nullptr, node, PROP_TYPE_STR, "name", i->name);
    property_node_create(nullptr, node, PROP_TYPE_STR, "data", i->data);
    property_node_create(nullptr, node, PROP_TYPE_TIME, "start", i->start);
    property_node_create(nullptr, node, PROP_TYPE_TIME, "end", i->end);
  }
  dblbuf_release(buf, half, 0);
  return 0;
}
