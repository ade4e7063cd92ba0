// Dialog layouts of any content: a 'DLOG' template and its 'DITL' item
// list give a layout within the resources' bounds, or XBadFormat /
// XNotFound, never a read past their end.
//
// Input: the length of the template (16-bit), the template, then the item
// list. The template is read both as a dialog and as an alert template;
// the list is installed under the ids both forms name, so damage to the
// rest is what gets read. Each input gets a fresh resource file.

#include <algorithm>
#include <cstring>
#include <memory>

#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int16_t kDialogID = 3100;
  fuzztarget::CTaker taker(data, size);
  const size_t dialogSize = std::min<size_t>(taker.Short(), taker.Size());
  const uint8_t* dialog = taker.Data();
  const uint8_t* items = dialog + dialogSize;
  const size_t itemsSize = taker.Size() - dialogSize;
  const int16_t memory = MacNewMemoryResFile();
  MacSetApplicationResFile(memory);
  MacSetResource(memory, "DLOG", kDialogID, dialog, dialogSize);
  MacSetResource(memory, "ALRT", kDialogID, dialog, dialogSize);
  // Where the dialog and the alert template name their lists.
  if (dialogSize >= 20) MacSetResource(memory, "DITL", int16_t(dialog[18] << 8 | dialog[19]), items, itemsSize);
  if (dialogSize >= 10) MacSetResource(memory, "DITL", int16_t(dialog[8] << 8 | dialog[9]), items, itemsSize);
  for (int form = 0; form < 2; ++form) {
    try {
      std::unique_ptr<CDialogResource> resource(form == 0 ? new CDialogResource(nullptr, kDialogID)
                                                          : CDialogResource::FromAlert(kDialogID).release());
      // Every item came from bytes of the list: 14 at the least each.
      if (itemsSize < 2 || resource->CountItems() > (itemsSize - 2) / 14) std::abort();
      for (uint32_t n = 1; n <= resource->CountItems(); ++n) {
        const CDialogItemInfo* item = resource->GetDialogItemInfo(int16_t(n));
        if (!item || std::strlen(item->fString) > size_t(kMaxDialogItemTextLength)) std::abort();
      }
      char title[kMaxDialogTitleLength + 1];
      resource->GetTitle(title);
      if (std::strlen(title) > size_t(kMaxDialogTitleLength)) std::abort();
    } catch (const XBadFormat&) {
    } catch (const XNotFound&) {
    }
  }
  MacSetApplicationResFile(-1);
  MacCloseResFile(memory);
  return 0;
}
