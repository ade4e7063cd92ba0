#pragma once
// The legends' face: capitals six pixels high drawn pixel by pixel for 1:1,
// so that every glyph reads as itself. An outline face rasterised without
// smoothing at that size loses the strokes that tell 5 from S, 3 from 8
// and R from A.

#include <QImage>
#include <QRect>
#include <string>

namespace imagegen {

// A text's inked pixels' bounds, from its pen at the baseline; their width;
// the text drawn with its inked pixels' top-left at (x, y). A character
// the face lacks draws as a hollow box.
QRect LabelTextBounds(const std::string& text);
int LabelTextWidth(const std::string& text);
void DrawLabelText(QImage& image, int x, int y, const std::string& text, QRgb ink);

// Whether the face has a glyph of its own for `c`.
bool LegendFaceHas(char c);

}  // namespace imagegen
