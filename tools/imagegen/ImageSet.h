#pragma once
// What the image generator makes: image files in the output folder and one
// resource definition file naming them ("Generated.rdef"), which the
// resource compiler reads beside the hand-written definitions.
//
// Each image family adds its images here; the set writes every file and
// the definitions. Errors are collected; the program then fails the build.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace imagegen {

// The two icon kinds of the resource file (layouts in
// portable/Utility/IconResourceFormat.h).
enum class EIconKind { kColour, kBlackAndWhite };

class CImageSet {
 public:
  explicit CImageSet(std::string outputDir) : fOutputDir(std::move(outputDir)) {}

  // A 16 x 16 icon drawn with alpha: pixels of alpha 128 or more are drawn.
  // For the black-and-white kind, dark pixels are black and the rest white.
  void AddIcon(EIconKind kind, int16_t id, const std::string& name, const QImage& icon);

  // A bitmap of the program as BMP data: "BBMP" (read at start-up) or
  // "RVTB" (application bitmaps).
  void AddBitmap(const std::string& type, int16_t id, const std::string& name, const QImage& image);
  // A framework bitmap as "JPEG" data, quality 100, no chroma subsampling.
  void AddJpeg(int16_t id, const std::string& name, const QImage& image);

  // A 16 x 16 cursor ('CURS') drawn with alpha: pixels of alpha 128 or more
  // are drawn, dark ones black; (hotX, hotY) is the point that aims.
  void AddCursor(int16_t id, const std::string& name, const QImage& cursor, int hotX, int hotY);

  // Writes the definition file; false (with a message) when anything failed.
  bool Finish();

  const std::vector<std::string>& Errors() const { return fErrors; }

 private:
  void AddDefinition(const std::string& line) { fDefinitions.push_back(line); }
  bool WriteImage(const std::string& relativePath, const QImage& image);
  bool MakeFolderFor(const std::string& path);
  // The square picture above its mask (black where drawn), the sheet icons
  // and cursors go to the compiler in; dark pixels become black and the
  // others white when `blackAndWhite`.
  static QImage MaskedSheet(const QImage& picture, bool blackAndWhite);

  std::string fOutputDir;
  std::vector<std::string> fDefinitions;
  std::vector<std::string> fErrors;
};

}  // namespace imagegen
