// kzm-gamedata DESCRIPTION OUT_DIR: writes the demo game data documents.
// kzm-gamedata --data-others DIR: writes only the game's data files (the
// music, appeal-card, title-part and forbidden-word files) into DIR, the game's "/data/others".
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata-demo.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kzm-gamedata DESCRIPTION OUT_DIR | --data-others DIR\n");
    return 2;
  }
  std::string error;
  int rc = std::strcmp(argv[1], "--data-others") == 0
               ? gamedata_demo_write_data_others(argv[2], &error)
               : gamedata_demo_write(argv[1], argv[2], &error);
  if (rc != 0) {
    std::fprintf(stderr, "kzm-gamedata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
