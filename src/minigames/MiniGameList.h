// Every mini-game module, one line each, in build order. CP_MINIGAME(Id) names the function
// `MiniGameModule IdModule()` that the game's folder defines (see src/minigames/README.md).
CP_MINIGAME(Cannons)
CP_MINIGAME(Coins)
CP_MINIGAME(DontFall)
CP_MINIGAME(Remember)
CP_MINIGAME(KnifesHit)
CP_MINIGAME(RunnerTap)
CP_MINIGAME(Dodge)
CP_MINIGAME(Duel)
CP_MINIGAME(ChangeColor)
CP_MINIGAME(ThrowSnowball)
CP_MINIGAME(FreeFall)
