#pragma once
// Uncompressed 24-bit BMP files, the form the resource compiler reads
// images in.

#include <QImage>
#include <string>

namespace imagegen {

// Writes the image's colours (alpha is dropped); false when the file cannot
// be written.
bool WriteBmp24(const std::string& path, const QImage& image);

}  // namespace imagegen
