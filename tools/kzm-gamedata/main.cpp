// kzm-gamedata DESCRIPTION OUT_DIR: writes the demo game data documents.
// kzm-gamedata --data-others DIR: writes only the game's data files (the
// music, appeal-card, title-part and forbidden-word files) into DIR, the game's "/data/others".
// kzm-gamedata --jackets DIR: writes the jackets of the content's tracks into DIR, the game's
// "/data/music", beside what it holds.
// kzm-gamedata --cards DIR: writes the pictures of the appeal-card file's cards into DIR, the
// game's "/data/graphics/ap_card".
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata-demo.h"
#include "jacket-demo.h"
#include "music-demo.h"
#include "player-demo.h"
#include "staged-output.h"

namespace {

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-gamedata DESCRIPTION OUT_DIR | --data-others DIR | --jackets DIR | --cards DIR\n"
               "  writes the demo game data documents the description names into OUT_DIR;\n"
               "  --data-others writes only the files of the game's /data/others into DIR;\n"
               "  --jackets writes the jackets of the content's tracks into DIR, the game's /data/music;\n"
               "  --cards writes the appeal cards' pictures into DIR, the game's /data/graphics/ap_card\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  bool others = argc == 3 && std::strcmp(argv[1], "--data-others") == 0;
  bool jackets = argc == 3 && std::strcmp(argv[1], "--jackets") == 0;
  bool cards = argc == 3 && std::strcmp(argv[1], "--cards") == 0;
  if (argc != 3 || (!others && !jackets && !cards && argv[1][0] == '-') || argv[2][0] == '-') {
    usage(stderr);
    return 2;
  }
  // Written beside the output folder and moved into it on success: a
  // failed run leaves the folder as it was.
  std::string staging, error;
  int rc = staged::Begin(argv[2], &staging, &error) ? 0 : -1;
  if (rc == 0)
    rc = others    ? gamedata_demo_write_data_others(staging, &error)
         : jackets ? gamedata_demo_write_content_jackets(staging, {music_demo_title, kMusicDemoArtist}, &error)
         : cards   ? appeal_card_pictures_demo_write(staging, &error)
                   : gamedata_demo_write(argv[1], staging, &error);
  if (rc != 0) staged::Drop(staging);
  if (rc != 0 || !staged::Commit(staging, argv[2], &error)) {
    std::fprintf(stderr, "kzm-gamedata: %s\n", staged::Unstaged(error, staging, argv[2]).c_str());
    return 1;
  }
  return 0;
}
