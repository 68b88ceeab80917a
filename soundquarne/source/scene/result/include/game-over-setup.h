// What the farewell screen shows, chosen from the online service's
// weighted game-over entries: the movie of each of its six layers, the
// three characters' pictures and balloon texts, and a backdrop from a
// package of the service's choosing. The setting text is outside input:
// every name read from it is bounded, and a picture name that could leave
// the game-over folder gives the character's default picture.
#ifndef GAME_OVER_SETUP_H
#define GAME_OVER_SETUP_H

#include <cstdint>

constexpr int32_t kGameOverNameBytes = 64;
constexpr int32_t kGameOverBalloonBytes = 1024;
constexpr int32_t kGameOverEntries = 50;
constexpr int32_t kGameOverCharacters = 3;
constexpr int32_t kGameOverLayers = 6;
// Layers: the information window, the thank-you banner, the three
// characters, the backdrop.
enum GameOverLayer : int32_t { kInfoWindowLayer = 0, kThankLayer = 1, kFirstCharacterLayer = 2, kBackdropLayer = 5 };
// A layer of this movie name is disabled.
constexpr char kGameOverDisabledName[] = "-";

struct GameOverCharacter {
  char picture[kGameOverNameBytes];
  char spare[kGameOverNameBytes];
  char balloon[kGameOverBalloonBytes];
};

struct GameOverSetup {
  char movies[kGameOverLayers][kGameOverNameBytes];
  GameOverCharacter characters[kGameOverCharacters];
  // A "base:" backdrop given as package@movie: the package to load and
  // the movie of the layer that replaces the backdrop layer.
  char basePackage[kGameOverNameBytes];
  char baseMovie[kGameOverNameBytes];
};

// The movie of a layer (0..5) when the setting names none.
const char *GameOverDefaultMovie(int32_t layer);
// The defaults: the six default movies, the default pictures, no texts,
// no base.
void InitGameOverSetup(GameOverSetup *setup);
// The index among `count` weights (negative ones count as 0) that a draw
// `r` below their sum lands on; 0 when the sum is not positive.
int32_t PickWeightedIndex(const int32_t *weights, int32_t count, int32_t r);
// Applies the setting text's tokens to the setup; unknown tokens are
// skipped one at a time.
void ParseGameOverSetting(const char *text, GameOverSetup *setup);
// Fills character i from one "layer/picture@spare" specification.
void ParseCharacterSpec(const char *spec, int32_t index, GameOverSetup *setup);
// Whether a picture name stays inside the game-over folder.
bool IsGameOverPictureName(const char *name);
// "game_over/<picture>.ifs"; false when it does not fit.
bool MakeGameOverPackagePath(const char *picture, char *path, int32_t size);
// The entry the service's weights choose (RandomInt draws), its texts
// copied and its setting applied; the defaults without entries.
void ChooseGameOverSetup(GameOverSetup *setup);

#endif
