/*
 * Turns text into pixels from a small built-in table of glyph patterns. Trace does the layout: it
 * moves a pen along the text and hands each inked pixel to a callback. Measuring and drawing both
 * run it, so a width worked out beforehand matches what is drawn later. Coordinates start at the
 * pen on the baseline, with y negative above it; DrawLabelText shifts them so that the ink begins
 * at the caller's point.
 */
#include "LegendFace.h"

#include <algorithm>
#include <cstring>

namespace imagegen {

namespace {

constexpr int kRows = 6;       // a capital's height, from the baseline up
constexpr int kSpaceAdvance = 2;  // with the letter gap, three blank columns

struct SGlyph {
  char fChar;
  const char* fRows[kRows];  // '#' inked; all rows of one width
};

// Capitals, digits and the few signs names hold; a flat's small b.
constexpr SGlyph kGlyphs[] = {
    {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#"}},
    {'B', {"###.", "#..#", "###.", "#..#", "#..#", "###."}},
    {'C', {".###", "#...", "#...", "#...", "#...", ".###"}},
    {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "###."}},
    {'E', {"####", "#...", "###.", "#...", "#...", "####"}},
    {'F', {"####", "#...", "###.", "#...", "#...", "#..."}},
    {'G', {".###", "#...", "#...", "#.##", "#..#", ".###"}},
    {'H', {"#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'I', {"#", "#", "#", "#", "#", "#"}},
    {'J', {"...#", "...#", "...#", "...#", "#..#", ".##."}},
    {'K', {"#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "##.#", "#.##", "#.##", "#..#"}},
    {'O', {".##.", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'P', {"###.", "#..#", "#..#", "###.", "#...", "#..."}},
    {'Q', {".##.", "#..#", "#..#", "#..#", "#.#.", ".#.#"}},
    {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#"}},
    {'S', {".###", "#...", ".##.", "...#", "...#", "###."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#..#", "#..#", ".##.", ".##.", "#..#", "#..#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#.."}},
    {'Z', {"####", "...#", "..#.", ".#..", "#...", "####"}},
    {'0', {".##.", "#..#", "#.##", "##.#", "#..#", ".##."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "####"}},
    {'3', {"###.", "...#", ".##.", "...#", "...#", "###."}},
    {'4', {"#..#", "#..#", "####", "...#", "...#", "...#"}},
    {'5', {"####", "#...", "###.", "...#", "...#", "###."}},
    {'6', {".##.", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#.."}},
    {'8', {".##.", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", ".##."}},
    {'b', {"#...", "#...", "###.", "#..#", "#..#", "###."}},
    {'+', {"...", "...", ".#.", "###", ".#.", "..."}},
    {'-', {"...", "...", "...", "###", "...", "..."}},
    {'/', {"..#", "..#", ".#.", ".#.", "#..", "#.."}},
    {'#', {".#.#.", "#####", ".#.#.", "#####", ".#.#.", "....."}},
    {'.', {".", ".", ".", ".", ".", "#"}},
    {':', {".", "#", ".", ".", "#", "."}},
};
// Kept outside kGlyphs so that Find, and with it LegendFaceHas, still reports the character as
// lacking.
constexpr SGlyph kMissing = {0, {"###", "#.#", "#.#", "#.#", "#.#", "###"}};

// Case matters: 'b' is the only small letter in the table, so other small letters aren't found.
const SGlyph* Find(char c) {
  for (const SGlyph& glyph : kGlyphs)
    if (glyph.fChar == c) return &glyph;
  return nullptr;
}

const SGlyph& GlyphOf(char c) {
  const SGlyph* glyph = Find(c);
  return glyph != nullptr ? *glyph : kMissing;
}

// Only the first row is measured, and Trace reads every row to that width, so a shorter row
// further down would be read past its end.
int WidthOf(const SGlyph& glyph) { return int(std::strlen(glyph.fRows[0])); }

// Calls `ink(x, y)` for every inked pixel of `text` drawn with its pen at
// (0, 0) on the baseline: rows -6 to -1.
template <class TInk>
void Trace(const std::string& text, TInk ink) {
  int pen = 0;
  for (char c : text) {
    // For "A B", A inks columns 0 to 3 and leaves the pen at 5; the blank moves it to 7, where B
    // starts, so columns 4 to 6 stay empty.
    if (c == ' ') {
      pen += kSpaceAdvance;
      continue;
    }
    const SGlyph& glyph = GlyphOf(c);
    const int width = WidthOf(glyph);
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < width; ++column)
        if (glyph.fRows[row][column] == '#') ink(pen + column, row - kRows);
    pen += width + 1;
  }
}

}  // namespace

bool LegendFaceHas(char c) { return c == ' ' || Find(c) != nullptr; }

QRect LabelTextBounds(const std::string& text) {
  QRect bounds;
  // A default QRect is null and uniting with it gives the other rectangle, so the first pixel sets
  // the bounds; text without ink keeps the null one, of width 0.
  Trace(text, [&](int x, int y) { bounds |= QRect(x, y, 1, 1); });
  return bounds;
}

int LabelTextWidth(const std::string& text) { return LabelTextBounds(text).width(); }

void DrawLabelText(QImage& image, int x, int y, const std::string& text, QRgb ink) {
  // The offset drops leading blanks and unused top rows: the ink of "-" has its top at -3, so its
  // bar lands on row y itself, not three rows lower.
  const QRect bounds = LabelTextBounds(text);
  Trace(text, [&](int px, int py) {
    const QPoint at(x + px - bounds.left(), y + py - bounds.top());
    // Pixels outside the image are skipped, so a text that overhangs an edge is cut there.
    if (image.rect().contains(at)) image.setPixel(at, ink);
  });
}

}  // namespace imagegen
