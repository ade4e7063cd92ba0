#pragma once
// Custom items: panel items that depend on some of their module's
// parameters (redrawing when one changes, maybe asking to change them)
// and may hold custom data, a few bytes of module state that are not
// parameters. They talk to the owner through CCustomContainerInterface.

#include <vector>

#include "portable/Panel/PanelItem.h"
#include "portable/Utility/CustomData.h"

class CPnlCustom : public CPanelItem {
 public:
  // `dependencies`: the room reserved for AddDependency.
  CPnlCustom(NSRavlin::CGroupView* parent, int x, int y, unsigned char dependencies);

  bool OnClick(short x, short y) override;
  void HandleChangeRequests() override {}

  // Appends the bytes the item wants its custom data to hold; true when
  // that differs from its state.
  virtual bool GetCustomRequestedChange(CCustomData& data);
  // Reads the item's own bytes from the cursor on.
  virtual void SetCustomData(const CCustomData& data);
  // Appends the item's current bytes.
  virtual void GetCustomData(CCustomData& data) const;
  // Whether the parameter of dependency `index` should change, and to what;
  // answering true consumes the request.
  virtual bool GetRequestedChange(unsigned char index, unsigned char& value);

  CCustomContainerInterface* GetContainer() const;
  void AddDependency(const CPnlControl* control);
  bool IsDependentOf(unsigned char paramNo) const;
  // Marks the item changed when the parameter is one of its dependencies.
  bool ParamChange(unsigned char paramNo);
  TParamValue GetParamValue(unsigned char index) const;
  void GetParamHintText(unsigned char index, std::string& text) const;
  // The first dependency with a request: its parameter number and value.
  bool GetDependencyRequestedChange(unsigned char& paramNo, unsigned char& value);

  const std::vector<unsigned char>& GetDependencies() const { return fDependencyParams; }

  bool fExternalChange = true;

 protected:
  std::vector<unsigned char> fDependencyParams;
};
