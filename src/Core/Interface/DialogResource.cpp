/*
 * Turns dialog and alert resources into a layout of client rectangle, title and item list. The
 * fixed part of the resource is unpacked first and names the item list resource, which is then
 * walked entry by entry. Each entry reports its own length, which gives the position of the next.
 * Sizes are checked before the bytes are read, and malformed data ends in XBadFormat. The layout
 * owns its items and frees them when it is destroyed.
 */
#include "Core/Interface/DialogResource.h"

#include <cstring>
#include <memory>

#include "Core/Foundation/Binary.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/PosixResourceFile.h"

namespace NSRavlin {

namespace {

constexpr int32_t kDialogImageFixedSize = 21;  // up to and with the title's length byte
// The rectangle is at byte 4, the type at 12 and the data length at 13; the data itself follows.
constexpr int32_t kItemFixedSize = 14;
constexpr int32_t kAlertImageSize = 12;  // bounds, item list id, stages

// The bytes of a resource of the application's resource file.
std::unique_ptr<CMemoryMedia> ReadResource(const char* type, int16_t id) {
  // Uses the resource file the application already holds, and opens one for this single read only
  // when there is none. The casts rely on Read delivering memory media, since callers need direct
  // access to the bytes.
  COpenResourceFile* resources =
      CLowLevelApplication::IsCreated() ? CLowLevelApplication::Get()->GetResourceFile() : nullptr;
  if (resources) return std::unique_ptr<CMemoryMedia>(static_cast<CMemoryMedia*>(resources->Read(type, id)));
  COpenResourceFile application(MacGetApplicationResFile());
  return std::unique_ptr<CMemoryMedia>(static_cast<CMemoryMedia*>(application.Read(type, id)));
}

}  // namespace

CDialogItemInfo::CDialogItemInfo(CLocalRect rect, EType type, uint16_t itemID, bool enableFlag, const char* text,
                                 int16_t contentsResourceID)
    : CViewItemInfo(rect),
      fType(type),
      fItemID(itemID),
      fEnableFlag(enableFlag),
      fContentsResourceID(contentsResourceID) {
  CopyChars(fString, text ? text : "", kMaxDialogItemTextLength);
}

// ---------------------------------------------------------------------------
CMacDialogImage::CMacDialogImage() : fProcID(0), fVisible(0), fGoAwayFlag(0), fRefCon(0), fDITLResourceID(0) {
  fTitle[0] = 0;
}

// Returns false only when the fixed part is incomplete; a title that is cut short is accepted.
bool CMacDialogImage::Unpack(const unsigned char* data, int32_t size) {
  if (size < kDialogImageFixedSize) return false;
  fBoundsRect.UnpackTLBRRect(data);
  fProcID = uint8_t(Unpack16BitUnsignedBig(data + 8));
  fVisible = data[10];
  fGoAwayFlag = data[12];
  fRefCon = Unpack32BitUnsignedBig(data + 14);
  fDITLResourceID = int16_t(Unpack16BitUnsignedBig(data + 18));
  // A title longer than the resource holds is cut to what is there.
  int32_t length = std::min<int32_t>(data[20], size - kDialogImageFixedSize);
  // The length byte allows at most 255 characters, so this has room for them and a final zero; the
  // copy below then cuts to the title limit.
  char title[256];
  UnpackFixedSizeStringNoZero(data + kDialogImageFixedSize, title, uint16_t(length));
  CopyChars(fTitle, title, kMaxDialogTitleLength);
  return true;
}

CMacDialogItemInfo::CMacDialogItemInfo()
    : fType(CDialogItemInfo::kUnknown), fItemID(0), fEnableFlag(false), fContentsResourceID(-1) {
  fString[0] = 0;
}

// Returns the bytes the entry takes up, padding included, or 0 when it does not fit in what is
// available. No valid entry gives 0, as the fixed part alone is 14.
uint16_t CMacDialogItemInfo::Unpack(const unsigned char* data, uint16_t index, int32_t available) {
  if (available < kItemFixedSize) return 0;
  const int32_t dataLength = data[13];
  if (kItemFixedSize + dataLength > available) return 0;
  fRect.UnpackTLBRRect(data + 4);
  // Item ids count from 1 while the index counts from 0.
  fItemID = uint16_t(index + 1);
  const uint8_t typeByte = data[12];
  // The top bit set means disabled. Type byte 0x85 is a disabled item of kind 5, which is a check
  // box: bit 0x04 marks a control and the low two bits are 1.
  fEnableFlag = (typeByte & 0x80) == 0;
  const uint8_t kind = typeByte & 0x7F;
  const unsigned char* itemData = data + kItemFixedSize;
  bool text = false;
  if (kind == 0) {
    fType = CDialogItemInfo::kUserItem;
  } else if (kind & 0x40) {
    fType = CDialogItemInfo::kPicture;
  } else if (kind & 0x20) {
    fType = CDialogItemInfo::kIcon;
  } else if (kind & 0x10) {
    fType = CDialogItemInfo::kEditText;
    text = true;
  } else if (kind & 0x08) {
    fType = CDialogItemInfo::kStaticText;
    text = true;
  } else if (kind & 0x04) {
    switch (kind & 0x03) {
      case 0:
        fType = CDialogItemInfo::kPushButton;
        text = true;
        break;
      case 1:
        fType = CDialogItemInfo::kCheckBox;
        text = true;
        break;
      case 2:
        fType = CDialogItemInfo::kRadioButton;
        text = true;
        break;
      default:
        fType = CDialogItemInfo::kUnknown;  // a control from a control resource
        _Assert("DialogResource", __LINE__);
    }
  } else {
    fType = CDialogItemInfo::kUnknown;  // the help item and others
    _Assert("DialogResource", __LINE__);
  }
  if (fType == CDialogItemInfo::kPicture || fType == CDialogItemInfo::kIcon) {
    // With fewer than two data bytes the id keeps the -1 from the constructor.
    if (dataLength >= 2) fContentsResourceID = int16_t(Unpack16BitUnsignedBig(itemData));
  } else if (text) {
    char all[256];
    UnpackFixedSizeStringNoZero(itemData, all, uint16_t(dataLength));
    CopyChars(fString, all, kMaxDialogItemTextLength);
  }
  const int32_t length = kItemFixedSize + dataLength;
  // Entries start at even offsets: 5 data bytes make 19, returned as 20. The largest result is
  // 270, well within 16 bits.
  return uint16_t(length + (length & 1));
}

// ---------------------------------------------------------------------------
CDialogResource::CDialogResource() { fTitle[0] = 0; }

// Once the delegated constructor has finished, the object counts as built, so the destructor runs
// even if something below throws.
CDialogResource::CDialogResource(const CABCWindow*, int16_t resID) : CDialogResource() {
  std::unique_ptr<CMemoryMedia> dlog = ReadResource("DLOG", resID);
  CMacDialogImage image;
  if (!image.Unpack(dlog->GetBufferPtr(), dlog->GetSize())) throw XBadFormat();
  fClientRect = image.fBoundsRect;
  std::strcpy(fTitle, image.fTitle);
  dlog.reset();
  ReadItemList(image.fDITLResourceID);
}

std::unique_ptr<CDialogResource> CDialogResource::FromAlert(int16_t alertID) {
  // Held by a unique_ptr so that a bad resource frees the half-filled layout. The title stays
  // empty because nothing here sets it.
  std::unique_ptr<CDialogResource> layout(new CDialogResource());
  std::unique_ptr<CMemoryMedia> alrt = ReadResource("ALRT", alertID);
  if (alrt->GetSize() < kAlertImageSize) throw XBadFormat();
  layout->fClientRect.UnpackTLBRRect(alrt->GetBufferPtr());
  const auto ditlID = int16_t(Unpack16BitUnsignedBig(alrt->GetBufferPtr() + 8));
  alrt.reset();
  layout->ReadItemList(ditlID);
  return layout;
}

void CDialogResource::ReadItemList(int16_t ditlID) {
  std::unique_ptr<CMemoryMedia> ditl = ReadResource("DITL", ditlID);
  const unsigned char* bytes = ditl->GetBufferPtr();
  const int32_t size = ditl->GetSize();
  try {
    if (size < 2) throw XBadFormat();
    // The stored number is one less than the count, so 0 means one item and 4 means five.
    const uint32_t count = uint32_t(Unpack16BitUnsignedBig(bytes)) + 1;
    int32_t at = 2;
    for (uint32_t index = 0; index < count; ++index) {
      // A missing pad byte after the item before may put `at` one past the end.
      if (at >= size) throw XBadFormat();
      CMacDialogItemInfo item;
      const uint16_t length = item.Unpack(bytes + at, uint16_t(index), size - at);
      if (length == 0) throw XBadFormat();  // the list ends inside an item
      fItemInfoList.TailInsert(new CDialogItemInfo(item.fRect, item.fType, item.fItemID, item.fEnableFlag,
                                                   item.fString, item.fContentsResourceID));
      at += length;
    }
  } catch (...) {
    // The list holds plain pointers, so the items are deleted by hand. It is left empty, and the
    // destructor finds nothing to delete a second time.
    while (!fItemInfoList.IsEmpty()) {
      delete fItemInfoList.GetHead();
      fItemInfoList.HeadRemove();
    }
    throw;
  }
}

CDialogResource::~CDialogResource() {
  while (!fItemInfoList.IsEmpty()) {
    delete fItemInfoList.GetHead();
    fItemInfoList.HeadRemove();
  }
}

// The buffer needs room for the longest title, kMaxDialogTitleLength characters, and the final
// zero.
void CDialogResource::GetTitle(char* buffer) const { std::strcpy(buffer, fTitle); }

// The item found still belongs to the layout and must not be deleted by the caller. An unknown id
// asserts and gives null.
CDialogItemInfo* CDialogResource::GetDialogItemInfo(int16_t itemID) {
  for (CLinkedListTemplate<CDialogItemInfo*>::Iterator it(&fItemInfoList); !it.IsAtEnd(); it++) {
    CDialogItemInfo* item = fItemInfoList.GetAt(it);
    if (item->fItemID == uint16_t(itemID)) return item;
  }
  _Assert("DialogResource", __LINE__);
  return nullptr;
}

}  // namespace NSRavlin
