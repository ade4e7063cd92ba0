/*
 * Shows the focused synthesizer's flash as a tree of banks and their patches, and loads a patch on
 * a second click. SetupState drives it: it compares the flash's change stamp and the focused port
 * with those of the last build, and rebuilds the tree only when one differs. The rows carry their
 * bank and place, from which the click handler tells what to load.
 */
#include "portable/Browser/FlashDataTree.h"

#include "Core/Graphics/RGBColor.h"
#include "portable/Browser/BrowserSynth.h"
#include "portable/Browser/FlashListView.h"
#include "portable/Browser/HardDriveTreeView.h"
#include "portable/Synth/FlashData.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Utility/ResourceIcon.h"

using NSRavlin::CLocalRect;

namespace {

CABCIcon IconOf(int16_t resourceID) {
  CABCIcon icon;
  icon.SetIcon(CResourceIcon::LoadIcon(resourceID));
  return icon;
}

}  // namespace

// The qualified call names this class's own SetupState, the version a constructor would reach
// anyway, so no override in a derived class runs here.
CFlashDataTree::CFlashDataTree(NSRavlin::CGroupView* parent) : CTreeView(parent) { CFlashDataTree::SetupState(); }

CFlashDataTree::~CFlashDataTree() { Erase(); }

std::string CFlashDataTree::MakeBankName(int32_t bank) const { return BrowserSynth::MakeBankName(bank); }

std::string CFlashDataTree::MakePatchName(TFlashBank bank, uint16_t program, const std::string& name) const {
  return BrowserSynth::MakePatchName(bank, program, name);
}

void CFlashDataTree::SetupState() {
  if (!BrowserSynth::HasSlotFocus()) {
    // Forgetting the port makes the comparison below fail once a focus returns, so the tree is
    // rebuilt even under an unchanged stamp. Until then the old rows stay.
    fFocusPort = -1;
    CTreeView::SetupState();
    return;
  }
  const int16_t port = BrowserSynth::FocusedPort();
  const CFlashData* flash = BrowserSynth::FocusedFlashData();
  // Compared only for equality, so a sign change in the cast does no harm.
  const auto stamp = static_cast<int32_t>(flash->fChangedTimeStampMS);
  // Another synthesizer's names may carry the same stamp.
  if (stamp != fTimeStamp || port != fFocusPort) {
    fFocusPort = port;
    fTimeStamp = stamp;
    // MakeFlashTree only adds rows, so without this the old ones would stay beside the new.
    Erase();
    MakeFlashTree();
    MacPositionTreeViewItems();
    Invalidate(true);
  }
  CTreeView::SetupState();
}

void CFlashDataTree::MakeFlashTree() {
  const CFlashData* flash = BrowserSynth::FocusedFlashData();
  if (flash == nullptr) return;
  const CABCIcon bankIcon = IconOf(CFlashListView::kBankIconID);
  const CABCIcon programIcon = IconOf(CFlashListView::kProgramIconID);
  for (unsigned char b = 0; b < flash->kBankCount; ++b) {
    const TFlashBank bank(b);
    // Skipped banks leave gaps, so a row's position does not tell its bank; the item has to carry
    // the number.
    if (flash->IsBankEmpty(bank)) continue;
    // The place -1 marks a bank row. Place 11 of bank 2 hangs under "Bank 3" with a text that
    // begins "3-12".
    TIterator bankRow = InsertNode(new CFlashDataTVItem(b, -1), MakeBankName(b), bankIcon);
    for (const auto& [place, name] : flash->GetBank(bank))
      InsertChild(bankRow, new CFlashDataTVItem(b, static_cast<int16_t>(place)), MakePatchName(bank, place, name),
                  programIcon);
  }
}

void CFlashDataTree::ItemClickedAction(CABCTreeItem*) {}

void CFlashDataTree::ItemSecondClickedAction(CABCTreeItem* item) {
  // The cast gives null for a null item or one of another class. The focus is tested before
  // anything below asks for its slot or flash data.
  auto* row = dynamic_cast<CFlashDataTVItem*>(item);
  if (row == nullptr || row->fProg == -1 || !BrowserSynth::HasSlotFocus()) return;
  // A busy synthesizer refuses the command.
  if (BrowserSynth::IsFocusedSynthLocked()) return;
  BrowserSynth::FocusedFlashData()->LoadPatch(CFlashEntry(row->fBank, row->fProg), BrowserSynth::FocusedSlot());
}

CScrollFlashDataTreeView::CScrollFlashDataTreeView(NSRavlin::CGroupView* parent)
    : CGroupView(parent), fScrollbarV(this, NSRavlin::CScrollBarBase::kVertical), fFlashData(this) {}

CScrollFlashDataTreeView::~CScrollFlashDataTreeView() = default;

void CScrollFlashDataTreeView::PositionSubViews() {
  const CLocalRect bar = BrowserTreeLayout::ScrollBarRect(GetRect(), 13);
  fScrollbarV.Position(&bar);
  CLocalRect tree = GetInnerRect();
  // The bar is worked out first because its left edge is where the tree ends.
  tree.fRight = bar.fLeft;
  fFlashData.Position(&tree);
}

void CScrollFlashDataTreeView::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect page = GetRect();
  canvas.DrawRect(&page, NSRavlin::CRGBColor::GetMetallicBackground());
}
