// The stub scenes' script as the game configuration writes it.
#include "stub-scene-table.h"

#include "kzm-log.h"

// Walks the children of /config/stub_scenes in document order, which matters because the n-th row
// of an id serves that id's n-th start. A null document or an absent table yields an empty list.
std::vector<StubSceneRow> ReadStubSceneRows(property document) {
  std::vector<StubSceneRow> rows;
  property_node table = document ? property_search(document, nullptr, "/config/stub_scenes") : nullptr;
  if (!table) return rows;
  for (property_node row = property_node_traversal(table, PROP_TRAVERSE_CHILD); row;
       row = property_node_traversal(row, PROP_TRAVERSE_NEXT)) {
    StubSceneRow read = {};
    if (property_node_refer(document, row, "id", PROP_TYPE_S32, &read.id, sizeof read.id) < 0 ||
        property_node_refer(document, row, "frames", PROP_TYPE_S32, &read.frames, sizeof read.frames) < 0 ||
        property_node_refer(document, row, "result", PROP_TYPE_S32, &read.result, sizeof read.result) < 0) {
      log_warning("App", "stub_scenes: a row without id, frames or result");
      continue;
    }
    // Optional, so the outcome goes unchecked: the field starts at -1, which stands for none.
    property_node_refer(document, row, "play_mode", PROP_TYPE_S32, &read.play_mode, sizeof read.play_mode);
    property_node_refer(document, row, "stage_state", PROP_TYPE_S32, &read.stage_state, sizeof read.stage_state);
    // The text is copied out of this buffer only when the read succeeds; otherwise the name stays
    // empty, meaning none.
    char name[64] = "";
    if (property_node_refer(document, row, "player_name", PROP_TYPE_STR, name, sizeof name) >= 0)
      read.player_name = name;
    rows.push_back(read);
  }
  return rows;
}
