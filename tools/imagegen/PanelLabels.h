#pragma once
// The legends printed on the panel faces, as on a hardware panel: each
// knob, slider and button carries its parameter's name, each connector
// its name, in the legend face (LegendFace.h) beside the item.
//
// Places and names come from the module types' own tables (the editor's
// type catalog): an item's place is its row's position, its size follows
// its kind (the program's painter sizes), a control's name is its
// parameter's, a connector's its number ("IN2", "OUT"). A button's legend
// never says what its caption says. A legend goes beside its item (or
// beside the read-out that shows a control's value), nearer to it than to
// any other item as a reader sees them (a knob by its round body): two
// pixels nearer than to another control, connector or read-out, one than
// to a display, never over two side by side nor where another's legend
// would stand; a pixel clear of every item and of the face's edge, off the
// name strip, and apart from the other legends. A name with no such place
// takes its short name (LegendNames.h), and is left out when even that has
// none: never cut mid-word. Connectors are named first: a control's legend
// gives way to a connector's, and where a connector has no place by these
// rules its legend may stand one pixel nearer to it than to anything else,
// or as near a button (which shows its caption) where the connector's own
// legend would stand.
//
// Each legend pairs with its own jack alone: in the gap between two jacks
// near each other it stands by its own and eight pixels or more from the
// other, and no other legend stands in that gap; on one line legends keep
// more than a word space apart; none stands on the face's lower edge. Only
// where the panel leaves a connector no such place does its legend stand as
// those rules would not have it, rather than be left out.

#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LegendFace.h"

struct SModuleTypeTable;

namespace imagegen {

// Face coordinates: (0, 0) is the face's top-left pixel, the panel's
// (3, 3), inside the 3-pixel frame.
struct SPanelLabel {
  QRect fRect;        // the text's pixels
  std::string fText;  // upper case
  QRect fItem;        // the item it names
  std::string fName;  // the name it prints, as the table or connector has it
  size_t fRow;        // the item's row in the type's table
};

// The rectangle of every item of the type's table, in face coordinates.
std::vector<QRect> PanelItemRects(const SModuleTypeTable& type);

// The gap between two items side by side in one row (or one above the
// other in one column): the blank between them, as high (or wide) as the
// two overlap; empty where they do not.
QRect GapBetweenJacks(const QRect& a, const QRect& b);

// The legends of the type's face; faces are `faceHeight` pixels high. The
// names that found no place go to `leftOut`, in full.
std::vector<SPanelLabel> LayOutPanelLabels(const SModuleTypeTable& type, int faceHeight,
                                           std::vector<std::string>* leftOut = nullptr);

// The editor's type that wears the face `bitmapID`, or null.
const SModuleTypeTable* TypeOfFace(uint32_t bitmapID);

// Prints the legends of the type wearing face `bitmapID` on `face`; a face
// no type wears stays as it is.
void PrintPanelLabels(QImage& face, uint32_t bitmapID);

}  // namespace imagegen
