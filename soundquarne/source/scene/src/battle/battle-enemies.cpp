// The story battle's enemies. None has a picture package of its own yet;
// the last of each chapter of five stands its ground when beaten, so its
// defeat plays the lost sequence.
#include "scene-battle.h"

namespace {

// Holds the table of enemies, indexed by id from 0, and picks the movie for an enemy's defeat. The
// battle looks an enemy up by id and passes its defeat kind on to get that movie's name.
constexpr int32_t kNoEnemyPackage = -1;

// The position in the table is the enemy's id, so inserting or reordering rows changes which enemy
// an id means. The last number of a row is the defeat kind: id 4, Silent Warden, has 1.
const BattleEnemy kBattleEnemies[kBattleEnemyCount] = {
    {kNoEnemyPackage, "Static Drifter", 0},  {kNoEnemyPackage, "Hollow Tuner", 0},
    {kNoEnemyPackage, "Feedback Moth", 0},   {kNoEnemyPackage, "Crackle Imp", 0},
    {kNoEnemyPackage, "Silent Warden", 1},   {kNoEnemyPackage, "Offbeat Hound", 0},
    {kNoEnemyPackage, "Murmur Shade", 0},    {kNoEnemyPackage, "Detune Sprite", 0},
    {kNoEnemyPackage, "Noise Lantern", 0},   {kNoEnemyPackage, "Choir of Rust", 1},
    {kNoEnemyPackage, "Phase Gremlin", 0},   {kNoEnemyPackage, "Bitcrush Beetle", 0},
    {kNoEnemyPackage, "Echo Wisp", 0},       {kNoEnemyPackage, "Clipping Golem", 0},
    {kNoEnemyPackage, "Null Conductor", 1},  {kNoEnemyPackage, "Drone Serpent", 0},
    {kNoEnemyPackage, "Tremolo Bat", 0},     {kNoEnemyPackage, "Skipping Stone", 0},
    {kNoEnemyPackage, "Glitch Heron", 0},    {kNoEnemyPackage, "Mute Colossus", 1},
    {kNoEnemyPackage, "Flanger Fox", 0},     {kNoEnemyPackage, "Hum Revenant", 0},
    {kNoEnemyPackage, "Square Wave Wolf", 0}, {kNoEnemyPackage, "Overtone Eel", 0},
    {kNoEnemyPackage, "Dissonant Knight", 1}, {kNoEnemyPackage, "Reverb Owl", 0},
    {kNoEnemyPackage, "Jitter Crab", 0},     {kNoEnemyPackage, "Aliasing Ghost", 0},
    {kNoEnemyPackage, "Sawtooth Shark", 0},  {kNoEnemyPackage, "Hiss Sovereign", 1},
    {kNoEnemyPackage, "Pulse Wraith", 0},    {kNoEnemyPackage, "Clock Drift", 0},
    {kNoEnemyPackage, "Dropout Djinn", 0},   {kNoEnemyPackage, "Silence Engine", 0},
    {kNoEnemyPackage, "The Last Rest", 1},
};

}  // namespace

// An id outside the table gives the first enemy, so the reference is valid for any id: -1 gives
// Static Drifter.
const BattleEnemy &GetBattleEnemy(int32_t id) {
  return kBattleEnemies[id >= 0 && id < kBattleEnemyCount ? id : 0];
}

// Any kind but 1 gets the ordinary sequence.
const char *GetBattleDefeatMovie(int32_t kind) { return kind == 1 ? "battle_seq_lost" : "battle_seq_complete"; }
