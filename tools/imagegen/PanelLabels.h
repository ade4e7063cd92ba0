#pragma once
// The legends printed on the panel faces, as on a hardware panel: each
// knob, slider and button carries its parameter's short name, each
// connector its name, in a small pixel font beside the item.
//
// Places and names come from the module types' own tables (the editor's
// type catalog): an item's place is its row's position, its size follows
// its kind (the program's painter sizes), a control's name is its
// parameter's. A legend goes where it touches no item, no other legend and
// not the name strip; a name too long for any free place is shortened
// ("Attack", "ATTA", "ATT"), and left out when even that does not fit.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

struct SModuleTypeTable;

namespace imagegen {

// Face coordinates: (0, 0) is the face's top-left pixel, the panel's
// (3, 3), inside the 3-pixel frame.
struct SPanelLabel {
  QRect fRect;        // the text's pixels
  std::string fText;  // upper case
  QRect fItem;        // the item it names
};

// The rectangle of every item of the type's table, in face coordinates.
std::vector<QRect> PanelItemRects(const SModuleTypeTable& type);

// The legends of the type's face; faces are `faceHeight` pixels high.
std::vector<SPanelLabel> LayOutPanelLabels(const SModuleTypeTable& type, int faceHeight);

// The editor's type that wears the face `bitmapID`, or null.
const SModuleTypeTable* TypeOfFace(uint32_t bitmapID);

// Prints the legends of the type wearing face `bitmapID` on `face`; a face
// no type wears stays as it is.
void PrintPanelLabels(QImage& face, uint32_t bitmapID);

// The pixel font: capitals, digits and a few signs, 5 pixels high.
constexpr int kLabelHeight = 5;
int LabelTextWidth(const std::string& text);
void DrawLabelText(QImage& image, int x, int y, const std::string& text, QRgb ink);

}  // namespace imagegen
