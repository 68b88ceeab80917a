#include "stand-ins/game-end.h"

bool IsGameEndSaved() { return false; }
