// kzm-gamedata DESCRIPTION OUT_DIR: writes the demo game data documents.
// kzm-gamedata --data-others DIR: writes only the game's data files (the
// music, appeal-card, title-part and forbidden-word files) into DIR, the game's "/data/others".
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "gamedata-demo.h"

namespace {

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-gamedata DESCRIPTION OUT_DIR | --data-others DIR\n"
               "  writes the demo game data documents the description names into OUT_DIR;\n"
               "  --data-others writes only the files of the game's /data/others into DIR\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  bool others = argc == 3 && std::strcmp(argv[1], "--data-others") == 0;
  if (argc != 3 || (!others && argv[1][0] == '-') || argv[2][0] == '-') {
    usage(stderr);
    return 2;
  }
  // A failed run takes away the output folder it made; one that was there
  // before stays.
  std::error_code ec;
  bool existed = std::filesystem::exists(argv[2], ec);
  std::string error;
  int rc = others ? gamedata_demo_write_data_others(argv[2], &error)
               : gamedata_demo_write(argv[1], argv[2], &error);
  if (rc != 0) {
    std::fprintf(stderr, "kzm-gamedata: %s\n", error.c_str());
    if (!existed) std::filesystem::remove_all(argv[2], ec);
    return 1;
  }
  return 0;
}
