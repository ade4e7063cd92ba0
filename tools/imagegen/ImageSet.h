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

  // A bitmap for the bitmap cache ('JPEG'), drawn at its final size.
  void AddBitmap(int16_t id, const std::string& name, const QImage& image);
  // An application bitmap ('RVTB', 24-bit BMP data), drawn at its final size.
  void AddApplicationBitmap(int16_t id, const std::string& name, const QImage& image);
  // A 16 x 16 cursor drawn with alpha: pixels of alpha 128 or more are
  // drawn, dark ones black; (hotX, hotY) is the point that aims.
  void AddCursor(int16_t id, const std::string& name, const QImage& cursor, int hotX, int hotY);

  // Writes the definition file; false (with a message) when anything failed.
  bool Finish();

  const std::vector<std::string>& Errors() const { return fErrors; }

 private:
  void AddDefinition(const std::string& line) { fDefinitions.push_back(line); }
  bool WriteImage(const std::string& relativePath, const QImage& image);
  // The picture above its mask (black where drawn), as icons and cursors
  // go to the compiler; dark pixels become black when `blackAndWhite`.
  QImage MaskedSheet(const QImage& picture, bool blackAndWhite) const;

  std::string fOutputDir;
  std::vector<std::string> fDefinitions;
  std::vector<std::string> fErrors;
};

}  // namespace imagegen
