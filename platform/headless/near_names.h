// Near matches for a name that was not found, so a message can say what was
// probably meant: `keyw` -> KeyW, `space` -> KeySpace, `--trun` -> --turns.
#pragma once
#include <string>
#include <vector>

// The candidates closest to name, at most three, of those that differ from it
// only in letter case (closest), end in it at a word boundary (KeySpace for
// "space") or start with it (KeyEscape for "KeyEsc"), or are one, then two,
// edits away from it ignoring case.
std::vector<std::string> nearNames(const std::string& name, const std::vector<std::string>& candidates);

// " (did you mean A, B or C?)" for the near matches; empty when there are none.
std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates);
