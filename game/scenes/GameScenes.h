// Registers the game's scenes with the engine.
#pragma once

namespace qb {

class Engine;

// "Loading" first; "Game" and "Start" are bare screens until their own layouts exist.
void RegisterGameScenes(Engine& engine);

}  // namespace qb
