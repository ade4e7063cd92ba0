#pragma once
// A view that draws one bitmap at its top-left corner, neither scaled nor
// centred, clipped to the view.

#include "Core/Graphics/BitmapID.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CStaticBitmapView : public CView {
 public:
  CStaticBitmapView(CGroupView* parent, TBitmapID bitmap);
  ~CStaticBitmapView() override;

  void Draw() override;
  void UpdateGraphics() override;
  TBitmapID GetBitmapID() const { return fBitmapID; }

 private:
  TBitmapID fBitmapID;
};

}  // namespace NSRavlin
