#pragma once
// The view of one row of the browser's list: a picture (a bitmap, an icon
// of the resource file or a platform icon) and the row's text, white
// behind, the text box black when the row is selected.

#include <string>

#include "Core/Graphics/BitmapID.h"
#include "Core/Interface/View.h"
#include "portable/Utility/ABCIcon.h"
#include "portable/Utility/ResourceIcon.h"

class CListView;

class CLVItemView : public NSRavlin::CSolidColorGroupView {
 public:
  CLVItemView(CListView* list, std::string text, CABCIcon icon);
  CLVItemView(CListView* list, std::string text, NSRavlin::TBitmapID bitmap);
  CLVItemView(CListView* list, std::string text, CResourceIcon icon);
  // Lets go of the icon it holds.
  ~CLVItemView() override;

  void Click(const NSRavlin::CClickSpec& click) override;
  void UpdateGraphics() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void DrawExceptSubViews() override;

  // Marks the row for redrawing at the next update pass.
  void SetSelection(bool selected);
  bool IsSelected() const { return fSelected; }
  void SetCapture(const std::string& text) { fText = text; }
  const std::string& GetText() const { return fText; }

  // Where the picture and the text box go; for drawing and tests.
  NSRavlin::CLocalRect GetPictureRect() const;
  NSRavlin::CLocalRect GetTextRect() const;

 private:
  CListView* fList;
  std::string fText;
  CABCIcon fIcon;
  NSRavlin::TBitmapID fBitmap{0};
  CResourceIcon fResourceIcon;
  bool fSelected = false;
  bool fInvalidateFlag = false;
};
