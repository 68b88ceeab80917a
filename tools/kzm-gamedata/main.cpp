// kzm-gamedata DESCRIPTION OUT_DIR: writes the demo game data documents.
#include <cstdio>
#include <string>

#include "gamedata-demo.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kzm-gamedata DESCRIPTION OUT_DIR\n");
    return 2;
  }
  std::string error;
  if (gamedata_demo_write(argv[1], argv[2], &error) != 0) {
    std::fprintf(stderr, "kzm-gamedata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
