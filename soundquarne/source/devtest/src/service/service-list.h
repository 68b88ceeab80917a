// What the three service test scenes share: the row list they draw from
// their move step, their cursor keys, and the answer lines they print.
#ifndef DEVTEST_SERVICE_SERVICE_LIST_H
#define DEVTEST_SERVICE_SERVICE_LIST_H

#include <cstdint>

#include "app-scene.h"
#include "common/developer-scene-log.h"
#include "devtest-service-lines.h"

// Row i at (30, 30 + 20 i): "-> " on the cursor row, the name white there
// and red elsewhere.
void DrawServiceRow(int32_t row, const char *name, bool cursor);
template <class Row>
void DrawServiceRows(const Row *rows, int32_t count, int32_t cursor) {
  for (int32_t row = 0; row < count; ++row) DrawServiceRow(row, rows[row].name, row == cursor);
}
// The rows of a table up to and including the one of the exit index.
template <class Row>
int32_t CountServiceRows(const Row *rows, int32_t exit_index) {
  int32_t count = 0;
  while (rows[count++].index != exit_index) {
  }
  return count;
}
void DrawServiceLines(const ServiceLines &lines);
// The cursor moved by the down and up keys (BT-B or BT-A repeating, a
// knob turned, the debug keyboard's arrows held), wrapping.
int32_t MoveServiceCursor(int32_t cursor, int32_t count);

// The scenes' common steps: they step from their move, draw nothing in
// their render, and start and leave with the cursor on the first row.
class CServiceTestScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  bool OnAttach(intptr_t) override {
    CBaseScene::OnAttach();
    LogDeveloperSceneReached(this);
    cursor_ = 0;
    return true;
  }
  void OnDetach() override {
    cursor_ = 0;
    CBaseScene::OnDetach(false);
  }

 protected:
  int32_t cursor_ = 0;
};

#endif
