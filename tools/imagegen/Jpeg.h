#pragma once
// Baseline JPEG files at quality 100 without chroma subsampling, so the
// framework images keep their colours as close as JPEG allows.

#include <QImage>
#include <string>

namespace imagegen {

bool WriteJpeg444(const std::string& path, const QImage& image);

}  // namespace imagegen
