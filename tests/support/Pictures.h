#pragma once
// Pictures of what the program draws, as PNG files: written for a person to
// look at, and compared with the reference pictures kept in
// tests/resources/pictures.
//
// A test that compares with a reference writes the picture it drew as the
// new reference instead when QUORVEX_REFRESH_PICTURES is set (to anything
// but empty or 0), for after a deliberate change of the look:
//
//   QUORVEX_REFRESH_PICTURES=1 ctest --test-dir build/dev -R Panel.PaletteTabPatchesTest
//
// then look at the changed files with git diff and commit them.

#include <QImage>
#include <QRegion>
#include <filesystem>
#include <string>

namespace testsupport {

// Writes `image` as a PNG, compressed hardest (copies are kept in the
// repository); false when the file cannot be written.
bool SavePicture(const QImage& image, const std::filesystem::path& path);

// Where reference picture `name` (a file name) is kept in the source tree.
std::filesystem::path ReferencePicturePath(const std::string& name);

// The reference picture in 32-bit colour; a null image when it is missing
// or unreadable.
QImage LoadReferencePicture(const std::string& name);

// True when the reference pictures are to be written instead of compared.
bool RefreshingReferencePictures();

// The fraction of the pixels in `area` (0 when it is empty) in which the two
// pictures differ in a channel by more than `tolerance`; pixels outside
// either picture count as differing.
double DifferingFraction(const QImage& a, const QImage& b, const QRegion& area, int tolerance = 8);

}  // namespace testsupport
