#pragma once
// Baseline JPEG files, the form the program's bitmap cache reads.

#include <QImage>
#include <string>

namespace imagegen {

// Writes the image's colours at a high quality (alpha is dropped); false
// when the file cannot be written.
bool WriteJpeg(const std::string& path, const QImage& image);

}  // namespace imagegen
