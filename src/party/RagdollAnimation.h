#pragma once
// Animation trigger names shared by every mini-game; the trigger is the value's name.
enum class RagdollAnimation { none = 0, run = 1, jump1 = 2, slide = 3, win = 4, dance1 = 5, dance2 = 6, dance3 = 7, dance4 = 8, dance5 = 9, stay = 10 };

inline const char* ToString(RagdollAnimation a) {
    static const char* const names[] = {"none",   "run",    "jump1",  "slide",  "win", "dance1",
                                        "dance2", "dance3", "dance4", "dance5", "stay"};
    const int i = static_cast<int>(a);
    return i >= 0 && i <= 10 ? names[i] : "none";
}
