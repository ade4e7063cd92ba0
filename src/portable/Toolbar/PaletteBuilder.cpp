/*
 * Walks the factory's categories in order, adding a tab for each and then its places, which land
 * on whichever tab has the focus.
 */
#include "portable/Toolbar/PaletteBuilder.h"

#include <string>

#include "portable/Modules/ModuleFactory.h"
#include "portable/Toolbar/TBTabsView.h"

void BuildModulePalette(CTBTabsView& palette, const CModuleFactory& factory) {
  for (unsigned char category = 0; category < factory.GetNumberOfCategorys(); ++category) {
    palette.CreateTab(factory.GetCategoryName(category));
    for (unsigned char index = 0; index < factory.GetCategoryItemCount(category); ++index) {
      uint16_t type = 0;
      uint32_t icon = 0;
      std::string hint;
      // An index without a module still gets spacing, so the places after it are kept apart.
      if (factory.GetModuleByIndex(category, index, type, icon, hint))
        palette.CreateButtonOnFocusedTab(type, icon, hint);
      else
        palette.CreateSpacingOnFocusedTab();
    }
  }
}
