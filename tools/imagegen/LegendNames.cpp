/*
 * Turns a parameter name into the texts that may be printed for it, a full one and a brief one.
 * LegendNameWords splits the name and settles its case; LegendForms then walks the words, replaces
 * those the table knows, and joins both lists into lines. Table names go through the same
 * splitting, so an entry of several words is compared word by word. The table is constant, and no
 * state is kept between calls.
 */
#include "LegendNames.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace imagegen {

namespace {

// Clipped words first (their whole word differs), then whole words that
// have a short name. Several words stand as one where their short name
// is one ("PULSE WIDTH" PW).
constexpr SLegendWord kWords[] = {
    {"COARS", "COARSE", "CRS"},
    {"DETUN", "DETUNE", "DET"},
    {"DTUNE", "DETUNE", "DET"},
    {"FILT.", "FILTER", "FLT"},
    {"LEVL", "LEVEL", "LEV"},
    {"LVL", "LEVEL", "LEV"},
    {"NAV.", "NAVIGATOR", "NAV"},
    {"OVERDRV", "OVERDRIVE", "DRIVE"},
    {"PULSE WDTH", "PULSE WIDTH", "PW"},
    {"PULSE W", "PULSE WIDTH", "PW"},
    {"FINE T", "FINE TUNE", "FINE"},
    {"FREQ FINE", "FREQ FINE", "FINE"},
    {"C FREQ", "CENTER FREQ", "CTR FREQ"},
    {"MA", "MOD", "MOD"},  // a modulation input's amount
    {"FRQ", "FREQ", "FREQ"},
    {"DCY", "DECAY", "DEC"},
    {"SWP", "SWEEP", "SWP"},
    {"BRK", "BREAK", "BRK"},
    {"SUS", "SUSTAIN", "SUS"},
    {"ATK", "ATTACK", "ATK"},
    {"AMT", "AMOUNT", "AMT"},
    {"SRATE", "SAMPLE RATE", "SR"},
    {"SAMPLERATE", "SAMPLE RATE", "SR"},
    {"ONOFF", "ON/OFF", "ON/OFF"},
    {"SEL", "SELECT", "SEL"},
    {"MUL", "MULTIPLY", "MUL"},
    {"AMOUNT", "AMOUNT", "AMT"},
    {"ATTACK", "ATTACK", "ATK"},
    {"BALANCE", "BALANCE", "BAL"},
    {"BANDWIDTH", "BANDWIDTH", "BW"},
    {"BYPASS", "BYPASS", "BYP"},
    {"CENTER", "CENTER", "CTR"},
    {"DECAY", "DECAY", "DEC"},
    {"DENSITY", "DENSITY", "DENS"},
    {"DETUNE", "DETUNE", "DET"},
    {"FEEDBACK", "FEEDBACK", "FDBK"},
    {"FREQUENCY", "FREQUENCY", "FREQ"},
    {"INPUT", "INPUT", "IN"},
    {"LEVEL", "LEVEL", "LEV"},
    {"LIMITER", "LIMITER", "LIM"},
    {"MASTER", "MASTER", "MST"},
    {"MODULATION", "MODULATION", "MOD"},
    {"MONITOR", "MONITOR", "MON"},
    {"NAVIGATOR", "NAVIGATOR", "NAV"},
    {"OUTPUT", "OUTPUT", "OUT"},
    {"OVERDRIVE", "OVERDRIVE", "DRIVE"},
    {"PARTIALS", "PARTIALS", "PART"},
    {"PATTERN", "PATTERN", "PAT"},
    {"POLARITY", "POLARITY", "POL"},
    {"PULSE WIDTH", "PULSE WIDTH", "PW"},
    {"RANGE", "RANGE", "RNG"},
    {"RELEASE", "RELEASE", "REL"},
    {"RESONANCE", "RESONANCE", "RES"},
    {"SEMITONES", "SEMITONES", "SEMI"},
    {"SHELVING", "SHELVING", "SHELF"},
    {"SLAVE", "SLAVE", "SLV"},
    {"SLOPE", "SLOPE", "SLP"},
    {"SUSTAIN", "SUSTAIN", "SUS"},
    {"SYMMETRY", "SYMMETRY", "SYM"},
    {"THRESHOLD", "THRESHOLD", "THRESH"},
    {"WAVEFORM", "WAVEFORM", "WAVE"},
};

// An empty word is refused here because all_of is true for an empty range.
bool IsDigits(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

std::string Joined(const std::vector<std::string>& words, bool joinNumber) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    // Only the last word can lose its blank: LEV and 1 give "LEV1", while OSC, 1 and LEV stay
    // apart as "OSC 1 LEV".
    if (i > 0 && !(joinNumber && i + 1 == words.size() && IsDigits(words[i]))) text += ' ';
    text += words[i];
  }
  return text;
}

// A flat note's name ("Bb") keeps its small b: upper case it would read as
// another note.
bool IsFlatNote(const std::string& word) {
  // The test needs the word as written, before upper-casing: "Bb" and "bb" pass, "BB" doesn't.
  return word.size() == 2 && std::toupper(static_cast<unsigned char>(word[0])) >= 'A' &&
         std::toupper(static_cast<unsigned char>(word[0])) <= 'G' && word[1] == 'b';
}

}  // namespace

std::span<const SLegendWord> LegendWords() { return kWords; }

std::vector<std::string> LegendNameWords(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  auto close = [&] {
    // Runs of separators, and those at either end of the name, thus produce no empty words.
    if (word.empty()) return;
    if (IsFlatNote(word)) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    else
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    words.push_back(word);
    word.clear();
  };
  for (char c : name) {
    if (c == ' ' || c == ':') close();
    else word += c;
  }
  // The last word has no separator after it to close it.
  close();
  return words;
}

std::vector<std::string> LegendForms(const std::string& name) {
  const std::vector<std::string> words = LegendNameWords(name);
  std::vector<std::string> whole, brief;
  for (size_t i = 0; i < words.size();) {
    // The longest entry that starts here.
    const SLegendWord* found = nullptr;
    size_t length = 0;
    for (const SLegendWord& entry : kWords) {
      const std::vector<std::string> entryWords = LegendNameWords(entry.fName);
      // A longer match replaces a shorter one, and the size check comes before std::equal so that
      // it never reads past the name's last word. "Pulse wdth 1" takes the two-word entry PULSE
      // WDTH at i = 0, then finds nothing for 1: whole holds PULSE WIDTH and 1, brief holds PW and
      // 1.
      if (entryWords.size() > length && i + entryWords.size() <= words.size() &&
          std::equal(entryWords.begin(), entryWords.end(), words.begin() + std::ptrdiff_t(i))) {
        found = &entry;
        length = entryWords.size();
      }
    }
    whole.push_back(found != nullptr ? found->fWhole : words[i]);
    brief.push_back(found != nullptr ? found->fShort : words[i]);
    // length is at least 1 when an entry was found, so the loop always moves on.
    i += found != nullptr ? length : 1;
  }
  std::vector<std::string> forms;
  // "Pulse wdth 1" ends as "PULSE WIDTH 1" and "PW1"; a name whose words aren't in the table, such
  // as "Gate", gives a single form, and an empty name gives none.
  for (const std::string& form : {Joined(whole, false), Joined(brief, true)})
    if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(form);
  return forms;
}

}  // namespace imagegen
