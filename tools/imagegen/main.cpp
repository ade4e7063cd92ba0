// The image generator: draws every image the program's resource file holds,
// in the sizes and layouts the program expects, and writes them with a
// resource definition file for the resource compiler.
//
//   quorvex-imagegen --output DIR
//
// Writes DIR/Generated.rdef and the images it names below DIR. Any error
// ends with status 1. Runs without a display: the families draw with
// QPainter on QImage only (a family that draws text needs a
// QGuiApplication on the offscreen platform first).

#include <cstdio>
#include <string>

#include "Families.h"
#include "ImageSet.h"

int main(int argc, char** argv) {
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else {
      std::fprintf(stderr, "usage: quorvex-imagegen --output DIR\n");
      return 2;
    }
  }
  if (output.empty()) {
    std::fprintf(stderr, "usage: quorvex-imagegen --output DIR\n");
    return 2;
  }
  imagegen::CImageSet images(output);
  for (int i = 0; i < imagegen::kFamilyCount; ++i) imagegen::kFamilies[i].fDraw(images);
  if (!images.Finish()) {
    for (const std::string& error : images.Errors()) std::fprintf(stderr, "quorvex-imagegen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
