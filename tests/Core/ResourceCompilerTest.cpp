// The resource compiler refuses what the program would only report at run
// time, with the file and line of the fault, and writes nothing then.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Core/Foundation/PosixResourceFile.h"
#include "support/TempHome.h"

namespace {

// Runs the resource compiler as a separate process on small definitions and judges it from
// outside, by exit code, error output and output file. Compile() writes the inputs into a
// temporary folder, starts the program found here relative to the running test, and returns an
// SResult. Bmp24() and IconSheet() build the image inputs in memory, so the expected bytes follow
// from known pixels. The accepting tests reopen the output with the program's own resource reader
// and check the stored bytes; the refusing test walks a table of faulty definitions. The compiler
// must be built in the "tools" folder beside the test program's folder.
std::string CompilerPath() {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "quorvex-rescomp").string();
}

// The defaults describe a run that gave no answer: -1 cannot be an exit code, which lies between 0
// and 255.
struct SResult {
  int fStatus = -1;
  std::string fErrors;
  bool fWritten = false;
};

// Compiles `definition` (as "test.rdef") with the other files beside it.
SResult Compile(const testsupport::TempDir& dir, const std::string& definition,
                const std::map<std::string, std::string>& files = {}) {
  for (const auto& [name, content] : files) std::ofstream(dir / name, std::ios::binary) << content;
  // The unnamed stream is closed at the end of this statement, so the definition is completely on
  // disk before the compiler starts.
  std::ofstream(dir / "test.rdef") << definition;
  const auto output = dir / "out.rsrc";
  // An output left from an earlier call in the same folder would make fWritten true even if this
  // run wrote nothing.
  std::filesystem::remove(output);
  const std::string command = "'" + CompilerPath() + "' --output '" + output.string() + "' '" +
                              (dir / "test.rdef").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
  SResult result;
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not the exit code, so it has to be unpacked. A compiler ended
  // by a signal leaves -1, and one the shell cannot find gives 127; neither can pass for the
  // refusal code 1.
  result.fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(dir / "errors.txt");
  result.fErrors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  result.fWritten = std::filesystem::exists(output);
  return result;
}

// An uncompressed 24-bit BMP, rows bottom first; `pixel` gives 0xRRGGBB.
template <typename F>
std::string Bmp24(int width, int height, F pixel) {
  // Appends the low `bytes` bytes of v, least significant first, whatever the byte order of the
  // machine. The size 1590 in 4 bytes becomes 36 06 00 00 in hexadecimal.
  auto le = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
  };
  // Each row is filled up to a multiple of four bytes. Width 16 gives 48 bytes and no filling;
  // width 5 gives 15 bytes of pixels in a row of 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  std::string bmp = "BM";
  // The pixels start after 54 bytes, the 14-byte file header and the 40-byte information header. A
  // 16 x 32 sheet is therefore 54 + 48 * 32 = 1590 bytes long.
  le(bmp, uint32_t(54 + rowBytes * height), 4);
  le(bmp, 0, 4);
  le(bmp, 54, 4);
  le(bmp, 40, 4);
  le(bmp, uint32_t(width), 4);
  // A positive height declares the rows as bottom first, so the loop below must count y down to
  // match it.
  le(bmp, uint32_t(height), 4);
  le(bmp, 1, 2);
  le(bmp, 24, 2);
  // The remaining six header fields may all be zero; the first of them is the compression, where
  // zero means plain pixels.
  for (int i = 0; i < 6; ++i) le(bmp, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = pixel(x, y);
      // BMP stores blue, green, red, so the lowest byte of 0xRRGGBB goes first.
      bmp += {char(rgb), char(rgb >> 8), char(rgb >> 16)};
    }
    bmp.append(size_t(rowBytes - width * 3), '\0');
  }
  return bmp;
}

// A 16 x 16 icon over its mask: the icon's left half pink, right half white,
// row 3 black; the mask draws columns 0 to 11.
std::string IconSheet() {
  return Bmp24(16, 32, [](int x, int y) -> uint32_t {
    // Rows 16 to 31 are the mask, in which black marks a pixel as drawn and white as left out.
    if (y >= 16) return x < 12 ? 0x000000 : 0xFFFFFF;
    // The black row runs over all 16 columns, past the mask's edge at column 12. This lets the
    // tests see whether the mask is applied to the icon.
    if (y == 3) return 0x000000;
    return x < 8 ? 0xFFC0C0 : 0xFFFFFF;
  });
}

// The same sheet is compiled to both icon types under one id, which is no clash because a resource
// is identified by type and id together.
TEST(ResourceCompiler, IconsOfBothKindsFromOneSheet) {
  testsupport::TempDir dir;
  const SResult result = Compile(dir, "icon 'cicn' 5 \"i.bmp\"\nicon 'ICON' 5 \"i.bmp\"\n", {{"i.bmp", IconSheet()}});
  ASSERT_EQ(result.fStatus, 0) << result.fErrors;
  const int16_t refNum = NSRavlin::MacOpenResFile((dir / "out.rsrc").string());
  ASSERT_GE(refNum, 0);
  const auto* colour = NSRavlin::MacFindResource(refNum, 0x6369636E /* cicn */, 5);
  const auto* blackAndWhite = NSRavlin::MacFindResource(refNum, 0x49434F4E /* ICON */, 5);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(blackAndWhite, nullptr);
  // 16 x 16 pixels of four bytes each; the mask ends up in the first byte of each pixel and takes
  // no space of its own.
  ASSERT_EQ(colour->size(), 1024u);
  auto colourPixel = [&](int x, int y) {
    // Rows lie top first, unlike in the BMP. Pixel (12, 3) starts at byte 4 * (16 * 3 + 12) = 240,
    // with alpha first, then red, green and blue.
    const unsigned char* p = colour->data() + 4 * (16 * y + x);
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(colourPixel(0, 0), (std::vector<int>{0xFF, 0xFF, 0xC0, 0xC0}));   // drawn pink
  EXPECT_EQ(colourPixel(8, 15), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));  // drawn white
  EXPECT_EQ(colourPixel(3, 3), (std::vector<int>{0xFF, 0x00, 0x00, 0x00}));   // drawn black
  // The sheet is black here but the mask leaves the column out, so the expected pixel is white
  // with alpha 0.
  EXPECT_EQ(colourPixel(12, 3), (std::vector<int>{0x00, 0xFF, 0xFF, 0xFF}));  // not drawn
  // 32 rows of 16 bits: words 0 to 15 are the icon, words 16 to 31 its mask.
  ASSERT_EQ(blackAndWhite->size(), 64u);
  // Joins two bytes, high byte first, so the leftmost column is the highest bit. Twelve drawn
  // columns from the left read as 0xFFF0.
  auto word = [&](int index) { return ((*blackAndWhite)[2 * index] << 8) | (*blackAndWhite)[2 * index + 1]; };
  EXPECT_EQ(word(0), 0x0000);   // pink is light: white
  // Without the mask this row would be 0xFFFF, as all 16 of its pixels are black in the sheet.
  EXPECT_EQ(word(3), 0xFFF0);   // the black row, inside the mask
  EXPECT_EQ(word(16), 0xFFF0);  // mask row 0
  EXPECT_EQ(word(31), 0xFFF0);
  // The file is closed only after the last look at the resource data that was found through it.
  NSRavlin::MacCloseResFile(refNum);
}

// The two hot spot numbers differ, so a swap of the coordinates would show.
TEST(ResourceCompiler, CursorFromAnIconSheetWithItsHotSpot) {
  testsupport::TempDir dir;
  const SResult result = Compile(dir, "cursor 'CURS' 130 \"c.bmp\" hot 3 12\n", {{"c.bmp", IconSheet()}});
  ASSERT_EQ(result.fStatus, 0) << result.fErrors;
  const int16_t refNum = NSRavlin::MacOpenResFile((dir / "out.rsrc").string());
  ASSERT_GE(refNum, 0);
  const auto* cursor = NSRavlin::MacFindResource(refNum, 0x43555253 /* CURS */, 130);
  ASSERT_NE(cursor, nullptr);
  // 32 bytes of image, 32 bytes of mask and two 16-bit words for the hot spot.
  ASSERT_EQ(cursor->size(), 68u);
  auto word = [&](int index) { return ((*cursor)[2 * index] << 8) | (*cursor)[2 * index + 1]; };
  EXPECT_EQ(word(0), 0x0000);   // pink is light: white
  EXPECT_EQ(word(3), 0xFFF0);   // the black row, inside the mask
  EXPECT_EQ(word(16), 0xFFF0);  // mask row 0
  // The definition gives "hot 3 12", X before Y, while the resource holds Y in word 32 and X in
  // word 33.
  EXPECT_EQ(word(32), 12);      // hot spot: vertical first
  EXPECT_EQ(word(33), 3);
  NSRavlin::MacCloseResFile(refNum);
}

// Covers text, data and dialog in one definition. The data file holds exactly the two bytes that
// "size 2" demands.
TEST(ResourceCompiler, AGoodDefinitionCompilesAndOpens) {
  testsupport::TempDir dir;
  const SResult result = Compile(dir,
                                 "text RSTR 7 \"t.txt\"\n"
                                 "data TEST 1 \"d.bin\" size 2\n"
                                 "dialog 5\n  window 0 0 10 10\n  item 1 user 0 0 5 5\nend\n",
                                 {{"t.txt", "1 {\xC3\xA9t\xC3\xA9}\n"}, {"d.bin", "AB"}});
  ASSERT_EQ(result.fStatus, 0) << result.fErrors;
  const int16_t refNum = NSRavlin::MacOpenResFile((dir / "out.rsrc").string());
  ASSERT_GE(refNum, 0);
  const auto* text = NSRavlin::MacFindResource(refNum, 0x52535452 /* RSTR */, 7);
  ASSERT_NE(text, nullptr);
  // Each é is two bytes in the UTF-8 source and the single byte 8E in the resource; the index,
  // braces and line end are kept as written.
  EXPECT_EQ(std::string(text->begin(), text->end()), "1 {\x8Et\x8E}\n");  // Mac Roman
  // The one "dialog 5" block yields two resources with the same id, the window in DLOG and its
  // items in DITL.
  EXPECT_NE(NSRavlin::MacFindResource(refNum, 0x444C4F47 /* DLOG */, 5), nullptr);
  EXPECT_NE(NSRavlin::MacFindResource(refNum, 0x4449544C /* DITL */, 5), nullptr);
  NSRavlin::MacCloseResFile(refNum);
}

TEST(ResourceCompiler, RefusesWithFileAndLine) {
  struct {
    const char* what;
    std::string definition;
    std::map<std::string, std::string> files;
    // A part of the message, not the whole. Starting with "t:2:" or "test.rdef:3:" leaves out the
    // folder, which differs from run to run; some rows name only the reason and no position.
    std::string expected;
  } cases[] = {
      {"duplicate id", "data TEST 1 \"a\"\n\ndata TEST 1 \"a\"\n", {{"a", "x"}},
       "test.rdef:3: error: resource 'TEST' 1 is already defined at"},
      {"missing brace", "text RSTR 1 \"t\"\n", {{"t", "1 {One}\n2 {Two\n"}}, "t:2: error: text not closed"},
      {"duplicate index", "text RSTR 1 \"t\"\n", {{"t", "1 {a}\n1 {b}\n"}}, "t:2: error: index 1 already has a text"},
      {"index too high", "text RSTR 1 \"t\"\n", {{"t", "\n1000 {a}\n"}}, "t:2: error: index 1000 is above 999"},
      {"reused index", "text RSTR 1 \"t\"\n", {{"t", "2 {Two}{Three}\n"}}, "t:1: error: index 2 already has"},
      {"brace without index", "text RSTR 1 \"t\"\n", {{"t", "{a}\n"}}, "t:1: error: '{' without an index"},
      {"unknown escape", "text RSTR 1 \"t\"\n", {{"t", "1 {a\\n}\n"}}, "t:1: error: unknown escape '\\n'"},
      {"no Mac Roman code", "text RSTR 1 \"t\"\n", {{"t", "1 {a}\n2 {\xE6\x97\xA5}\n"}},
       "t:2: error: character U+65E5"},
      {"long text", "text RSTR 1 \"t\"\n", {{"t", "1 {" + std::string(3001, 'x') + "}"}},
       "t:1: error: text longer than 3000 characters"},
      {"item text too long",
       "dialog 1\n  window 0 0 9 9\n  item 1 static 0 0 1 1 \"" + std::string(241, 's') + "\"\nend\n", {},
       "test.rdef:3: error: text of 241 characters; at most 240 fit"},
      {"title too long", "dialog 1\n  window 0 0 9 9\n  title \"" + std::string(129, 't') + "\"\nend\n", {},
       "test.rdef:3: error: text of 129 characters; at most 128 fit"},
      {"items out of order", "dialog 1\n  window 0 0 9 9\n  item 2 user 0 0 1 1\nend\n", {},
       "test.rdef:3: error: item 2 out of order"},
      {"missing end", "dialog 1\n  window 0 0 9 9\n  item 1 user 0 0 1 1\n", {},
       "test.rdef:1: error: \"end\" missing"},
      {"inverted rectangle", "dialog 1\n  window 9 0 0 9\nend\n", {}, "test.rdef:2: error: rectangle with bottom"},
      {"wrong data size", "data RCOL 1 \"p\" size 708\n", {{"p", "AB"}},
       "test.rdef:1: error: \"" /* path */},
      {"not a JPEG", "image JPEG 1 \"i\"\n", {{"i", "not an image"}}, "is not a JPEG image"},
      {"icon of the wrong size", "icon 'cicn' 1 \"i\"\n", {{"i", Bmp24(16, 16, [](int, int) { return 0u; })}},
       "an icon image is 16 x 32 pixels"},
      {"icon of an unknown kind", "icon 'PICT' 1 \"i\"\n", {{"i", IconSheet()}}, "icon type must be"},
      {"icon not a BMP", "icon 'ICON' 1 \"i\"\n", {{"i", "not an image"}}, "not a BMP image"},
      {"icon cut short", "icon 'ICON' 1 \"i\"\n", {{"i", IconSheet().substr(0, 500)}}, "cut short"},
      {"cursor without a hot spot", "cursor 'CURS' 1 \"c\"\n", {{"c", IconSheet()}},
       "test.rdef:1: error: cursor TYPE ID \"file\" hot X Y expected"},
      {"cursor hot spot outside", "cursor 'CURS' 1 \"c\" hot 16 0\n", {{"c", IconSheet()}},
       "hot spot lies outside the 16 x 16 cursor"},
      {"cursor of another type", "cursor 'crsr' 1 \"c\" hot 0 0\n", {{"c", IconSheet()}}, "cursor type must be 'CURS'"},
      {"cursor of the wrong size", "cursor 'CURS' 1 \"c\" hot 0 0\n", {{"c", Bmp24(16, 16, [](int, int) { return 0u; })}},
       "a cursor image is 16 x 32 pixels"},
      {"unknown item kind", "dialog 1\n  window 0 0 9 9\n  item 1 slider 0 0 1 1\nend\n", {},
       "test.rdef:3: error: unknown item kind \"slider\""},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    const SResult result = Compile(dir, c.definition, c.files);
    // Exactly 1 is asked for, since a crash or a compiler that did not start would also be
    // nonzero.
    EXPECT_EQ(result.fStatus, 1) << c.what;
    EXPECT_FALSE(result.fWritten) << c.what;
    EXPECT_NE(result.fErrors.find(c.expected), std::string::npos) << c.what << ":\n" << result.fErrors;
  }
}

}  // namespace
