// Every mini-game module, one line each, in build order. CP_MINIGAME(Id) names the function
// `MiniGameModule IdModule()` that the game's folder defines (see src/minigames/README.md).
CP_MINIGAME(Cannons)
CP_MINIGAME(Coins)
CP_MINIGAME(DontFall)
CP_MINIGAME(Remember)
CP_MINIGAME(KnifesHit)
