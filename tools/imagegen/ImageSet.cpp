#include "ImageSet.h"

#include <filesystem>
#include <fstream>

#include "Bmp.h"
#include "Jpeg.h"
#include "portable/Utility/CursorResourceFormat.h"
#include "portable/Utility/IconResourceFormat.h"

namespace imagegen {

namespace {

constexpr int kDrawnAlpha = 128;
constexpr int kDarkLevel = 128;

bool IsDrawn(QRgb pixel) { return qAlpha(pixel) >= kDrawnAlpha; }

}  // namespace

bool CImageSet::WriteImage(const std::string& relativePath, const QImage& image) {
  const std::filesystem::path path = std::filesystem::path(fOutputDir) / relativePath;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error || !WriteBmp24(path.string(), image)) {
    fErrors.push_back("cannot write " + path.string());
    return false;
  }
  return true;
}

QImage CImageSet::MaskedSheet(const QImage& picture, bool blackAndWhite) {
  const int size = picture.width();
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage sheet(size, 2 * size, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const QRgb pixel = source.pixel(x, y);
      if (!IsDrawn(pixel)) continue;
      QRgb shown = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
      if (blackAndWhite) shown = qGray(pixel) < kDarkLevel ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      sheet.setPixel(x, y, shown);
      sheet.setPixel(x, size + y, qRgb(0, 0, 0));
    }
  }
  return sheet;
}

// The icon goes to the compiler as one BMP twice as high as the icon: the
// picture on top, the mask below it (black where drawn).
void CImageSet::AddIcon(EIconKind kind, int16_t id, const std::string& name, const QImage& icon) {
  constexpr int size = IconResourceFormat::kIconSize;
  if (icon.width() != size || icon.height() != size) {
    fErrors.push_back("icon " + std::to_string(id) + " is not " + std::to_string(size) + " x " +
                      std::to_string(size));
    return;
  }
  const QImage sheet = MaskedSheet(icon, kind == EIconKind::kBlackAndWhite);
  const std::string type = kind == EIconKind::kColour ? IconResourceFormat::kColorIconType
                                                      : IconResourceFormat::kBlackAndWhiteIconType;
  const std::string file = "icons/" + type + "-" + std::to_string(id) + "-" + name + ".bmp";
  if (WriteImage(file, sheet)) AddDefinition("icon '" + type + "' " + std::to_string(id) + " \"" + file + "\"");
}

bool CImageSet::MakeFolderFor(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return !error;
}

void CImageSet::AddBitmap(const std::string& type, int16_t id, const std::string& name, const QImage& image) {
  const std::string file = "bitmaps/" + type + "-" + std::to_string(id) + "-" + name + ".bmp";
  if (WriteImage(file, image)) AddDefinition("image " + type + " " + std::to_string(id) + " \"" + file + "\"");
}

void CImageSet::AddJpeg(int16_t id, const std::string& name, const QImage& image) {
  const std::string file = "bitmaps/JPEG-" + std::to_string(id) + "-" + name + ".jpg";
  const std::string path = (std::filesystem::path(fOutputDir) / file).string();
  if (!MakeFolderFor(path) || !WriteJpeg444(path, image)) {
    fErrors.push_back("cannot write " + path);
    return;
  }
  AddDefinition("image JPEG " + std::to_string(id) + " \"" + file + "\"");
}

bool CImageSet::Finish() {
  const std::filesystem::path path = std::filesystem::path(fOutputDir) / "Generated.rdef";
  std::string text = "# Written by quorvex-imagegen at build time; do not edit.\n";
  for (const std::string& line : fDefinitions) text += line + "\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.good()) fErrors.push_back("cannot write " + path.string());
  return fErrors.empty();
}

void CImageSet::AddCursor(int16_t id, const std::string& name, const QImage& cursor, int hotX, int hotY) {
  constexpr int size = CursorResourceFormat::kCursorSize;
  if (cursor.width() != size || cursor.height() != size) {
    fErrors.push_back("cursor " + std::to_string(id) + " is not " + std::to_string(size) + " x " +
                      std::to_string(size));
    return;
  }
  const std::string type = CursorResourceFormat::kCursorType;
  const std::string file = "cursors/" + type + "-" + std::to_string(id) + "-" + name + ".bmp";
  if (WriteImage(file, MaskedSheet(cursor, true)))
    AddDefinition("cursor '" + type + "' " + std::to_string(id) + " \"" + file + "\" hot " + std::to_string(hotX) +
                  " " + std::to_string(hotY));
}

}  // namespace imagegen
