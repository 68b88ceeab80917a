// Line readers of the effect definitions. Each line begins with its type
// and is read again by the form of that type. FX parameter lines may stop
// early (the values not read stay 0); the other definitions need all.
#include <cstdio>

#include "readers/qel-reader.h"

namespace {

// Reads the parameters of an FX effect line of the given type into the
// entry's group of that type; false for a type the layout does not know.
bool ScanFxGroup(const char *line, int type, int highestType, FxButtonEffect *e) {
  if (type < 1 || type > highestType) return false;
  int k;
  switch (type) {
    case 1: {
      auto &g = e->type1;
      std::sscanf(line, "%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f", &k, &g.i, &g.f[0], &g.f[1], &g.f[2],
                  &g.f[3], &g.f[4]);
      break;
    }
    case 2: {
      auto &g = e->type2;
      std::sscanf(line, "%d,\t%f,\t%d,\t%f", &k, &g.f0, &g.i, &g.f1);
      break;
    }
    case 3: {
      auto &g = e->type3;
      std::sscanf(line, "%d,\t%f,\t%f,\t%f,\t%d,\t%f", &k, &g.f[0], &g.f[1], &g.f[2], &g.i, &g.f3);
      break;
    }
    case 4: {
      auto &g = e->type4;
      std::sscanf(line, "%d,\t%f,\t%f,\t%f", &k, &g.f[0], &g.f[1], &g.f[2]);
      break;
    }
    case 5: {
      auto &g = e->type5;
      std::sscanf(line, "%d,\t%f,\t%f,\t%d,\t%d,\t%d", &k, &g.f[0], &g.f[1], &g.i[0], &g.i[1],
                  &g.i[2]);
      break;
    }
    case 6: {
      auto &g = e->type6;
      std::sscanf(line, "%d,\t%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f", &k, &g.i[0], &g.i[1], &g.f[0],
                  &g.f[1], &g.f[2], &g.f[3], &g.f[4]);
      break;
    }
    case 7: {
      auto &g = e->type7;
      std::sscanf(line, "%d,\t%f,\t%d", &k, &g.f, &g.i);
      break;
    }
    case 8: {
      auto &g = e->type8;
      std::sscanf(line, "%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f,\t%f", &k, &g.i, &g.f[0], &g.f[1], &g.f[2],
                  &g.f[3], &g.f[4], &g.f[5]);
      break;
    }
    case 9: {
      auto &g = e->type9;
      std::sscanf(line, "%d,\t%f,\t%f", &k, &g.f[0], &g.f[1]);
      break;
    }
    case 10: {
      auto &g = e->type10;
      std::sscanf(line, "%d,\t%f,\t%f,\t%f,\t%f,\t%f", &k, &g.f[0], &g.f[1], &g.f[2], &g.f[3],
                  &g.f[4]);
      break;
    }
    case 11:
    case 12: {
      auto &g = type == 11 ? e->type11 : e->type12;
      std::sscanf(line, "%d,\t%f,\t%f,\t%f,\t%f", &k, &g.f[0], &g.f[1], &g.f[2], &g.f[3]);
      break;
    }
  }
  return true;
}

int HighestFxType(QelLayout layout) {
  switch (layout) {
    case QelLayout::Legacy: return 9;
    case QelLayout::Version6: return 10;
    default: return 12;
  }
}

}  // namespace

void ReadTabEffectLine(QelReadState *state, const char *line) {
  TabEffect e;
  int type;
  if (std::sscanf(line, "%d", &type) != 1) return;
  e.type = type;
  bool ok = false;
  if (type == 1 || type == 2) {
    float *g = type == 1 ? e.group1 : e.group2;
    ok = std::sscanf(line, "%d,\t%f,\t%f,\t%f,\t%f", &type, &g[0], &g[1], &g[2], &g[3]) == 5;
  } else if (type == 3) {
    ok = std::sscanf(line, "%d,\t%f,\t%d", &type, &e.group3Float, &e.group3Int) == 3;
  }
  if (ok) state->data->tabEffects.push_back(e);
}

// Legacy: one line, one entry. Versions 6 and 10: two lines make an entry,
// slot A then slot B; a type the layout does not know still takes its
// place in the pair.
void ReadFxEffectLine(QelReadState *state, const char *line) {
  int type;
  if (std::sscanf(line, "%d", &type) != 1) return;
  int highest = HighestFxType(state->layout);
  if (state->layout == QelLayout::Legacy) {
    FxButtonEffect e;
    if (!ScanFxGroup(line, type, highest, &e)) return;
    e.typeA = type;
    state->data->fxEffects.push_back(e);
    return;
  }
  FxButtonEffect &e = state->fxPending;
  if (!state->fxOpen) {
    e = FxButtonEffect();
    if (ScanFxGroup(line, type, highest, &e)) e.typeA = type;
    state->fxOpen = true;
    return;
  }
  if (ScanFxGroup(line, type, highest, &e)) e.typeB = type;
  state->data->fxEffects.push_back(e);
  state->fxOpen = false;
}

void ReadParamAssignLine(QelReadState *state, const char *line) {
  TabParamAssign e;
  if (std::sscanf(line, "%d,%d,\t%f,\t%f", &e.first, &e.second, &e.third, &e.fourth) == 4)
    state->data->paramAssigns.push_back(e);
}
