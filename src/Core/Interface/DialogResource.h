#pragma once
// Dialog and window layouts from the application's resource file: a 'DLOG'
// template (bounds, title, the id of its item list) and its 'DITL' item list
// read into a portable description. The layout only describes; each dialog
// builds its own views from the items, by 1-based item id.
//
// 'DLOG': bounds (top, left, bottom, right, signed 16-bit), window definition
// id (16-bit), visible, -, go-away, - (bytes), reference constant (32-bit),
// item list id (signed 16-bit), title (length byte and characters).
// 'DITL': item count - 1 (16-bit), then per item: 4 reserved bytes,
// rectangle (top, left, bottom, right), type byte (bit 7: disabled), data
// length n, n data bytes (text, or a 16-bit resource id for icons and
// pictures), one pad byte when 14 + n is odd. All big-endian.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "Core/Foundation/LinkedListTemplate.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CABCWindow;

constexpr int kMaxDialogTitleLength = 128;
constexpr int kMaxDialogItemTextLength = 240;

class CDialogItemInfo : public CViewItemInfo {
 public:
  enum EType : uint8_t {
    kUnknown = 0,
    kPushButton = 1,
    kRadioButton = 2,
    kPopupButton = 3,
    kGroupBox = 4,
    kCheckBox = 5,
    kStaticText = 6,
    kEditText = 7,
    kFader = 8,
    kPicture = 9,
    kIcon = 10,
    kScrollBar = 11,
    kUserItem = 12,
  };

  CDialogItemInfo(CLocalRect rect, EType type, uint16_t itemID, bool enableFlag, const char* text,
                  int16_t contentsResourceID);
  virtual ~CDialogItemInfo() = default;

  EType fType;
  uint16_t fItemID;
  bool fEnableFlag;
  char fString[kMaxDialogItemTextLength + 1];
  int16_t fContentsResourceID;  // -1 when none
};

// Decoding records, used while reading.
class CMacDialogImage {
 public:
  CMacDialogImage();
  // Decodes a 'DLOG' image of `size` bytes; false when it is too short.
  bool Unpack(const unsigned char* data, int32_t size);

  CGlobalRect fBoundsRect;
  uint8_t fProcID;
  uint8_t fVisible;
  uint8_t fGoAwayFlag;
  uint32_t fRefCon;
  int16_t fDITLResourceID;
  char fTitle[kMaxDialogTitleLength + 1];
};

class CMacDialogItemInfo {
 public:
  CMacDialogItemInfo();
  // Decodes one item at `data` with `available` bytes left in the list; the
  // item's length with its pad byte, or 0 when the item runs past the end.
  uint16_t Unpack(const unsigned char* data, uint16_t index, int32_t available);

  CLocalRect fRect;
  CDialogItemInfo::EType fType;
  uint16_t fItemID;
  bool fEnableFlag;
  char fString[kMaxDialogItemTextLength + 1];
  int16_t fContentsResourceID;
};

class CDialogResource {
 public:
  // Reads 'DLOG' resID and its item list from the application's resource
  // file; a missing resource raises the resource layer's exception, a list
  // that runs past its end XBadFormat. The window is not used.
  CDialogResource(const CABCWindow* window, int16_t resID);
  ~CDialogResource();
  // The layout of alert template 'ALRT' alertID (bounds, item list id and
  // stages): its bounds and items; alerts have no title. Raises as the
  // constructor does.
  static std::unique_ptr<CDialogResource> FromAlert(int16_t alertID);
  CDialogResource(const CDialogResource&) = delete;
  CDialogResource& operator=(const CDialogResource&) = delete;

  CGlobalRect GetClientRect() const { return fClientRect; }
  void GetTitle(char* buffer) const;  // 129 bytes
  // The item with this id; reported by assertion and null when none.
  CDialogItemInfo* GetDialogItemInfo(int16_t itemID);
  uint32_t CountItems() const { return fItemInfoList.CountItems(); }

 private:
  CDialogResource();
  // Reads item list 'DITL' ditlID into the item list.
  void ReadItemList(int16_t ditlID);

  CGlobalRect fClientRect;
  char fTitle[kMaxDialogTitleLength + 1];
  CLinkedListTemplate<CDialogItemInfo*> fItemInfoList;
};

}  // namespace NSRavlin
