#pragma once
// The words printed on the panel faces: one table of the names' words and
// their short forms, used for every module type.
//
// Parameter names are at most ten characters, so many words in them are
// clipped ("Freq coars", "Pulse wdth"). A legend never prints a clipped
// word: the table gives each its whole word and its short name, the way a
// hardware panel abbreviates (COARSE CRS, PULSE WIDTH PW, AMOUNT AMT).

#include <span>
#include <string>
#include <vector>

namespace imagegen {

struct SLegendWord {
  const char* fName;   // the word or words as names hold them, upper case
  const char* fWhole;  // printed in full
  const char* fShort;  // printed where the whole word has no room
};

// Every entry; names are unique.
std::span<const SLegendWord> LegendWords();

// A name's legends, longest first: its words in full, then in their short
// names with a closing number joined to its word ("LEV1"), so that a short
// form is spelt alike wherever it stands. Upper case, without repeats.
std::vector<std::string> LegendForms(const std::string& name);

// The name's words: split at blanks and colons, upper case but for a flat
// note's small b ("Bb").
std::vector<std::string> LegendNameWords(const std::string& name);

}  // namespace imagegen
