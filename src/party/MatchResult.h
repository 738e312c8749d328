#pragma once
// What a finished match reports to whoever watches from outside (the command line's match-end
// line, benchmarks): seat ids in place order, their scores and places in the same order, game
// seconds.
#include <string>
#include <vector>

struct MatchResult {
    std::string game;                 // the record's Name
    std::vector<std::string> places;  // seat ids, first place first
    std::vector<int> scores;          // same order as places
    std::vector<int> ranks;           // the place of each entry from 1, equal where places are shared
    float seconds = 0;                // game time from the start to the end of the match
};
