#pragma once
// Teaches the "save show" command the skin files ("SkinsData", "SkinsOpenData"). The command
// lives below the game layer, so whoever runs it registers these first.
void RegisterSkinsSaveFileDecoders();
