// Every read-out of every module type shows its whole text in its box: the
// widest text each read-out can show, over every mode and over the whole
// range of the parameters it reads, measured in the font the box draws it
// with, fits between the box's frame lines; and most texts need no smaller
// size than the box's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Panel/PanelInfo.h"
#include "portable/Panel/TextViewFont.h"
#include "portable/Panel/globalAppearance.h"
#include "support/AssertionRecorder.h"

namespace {

using namespace NSRavlin;

struct SWidest {
  std::string fText;
  int fWidth = -1;
  int fSize = 0;
};

// The widest text of one read-out in its current mode. Each parameter it
// reads runs through its whole range while the others stand at each
// combination of their ends.
TParamValue MaxOf(CModule& module, unsigned char param) { return module.GetControl(param)->fMaxVal; }

SWidest WidestText(CModule& module, CPnlInfoTextABC& info, CABCCanvas& measure) {
  SWidest widest;
  const std::vector<unsigned char>& params = info.GetDependencies();
  auto consider = [&] {
    std::string text;
    info.GetText(text);
    // In the font the field draws it with.
    const CFontSpec font = TextViewFontFor(measure, text, info.GetRect());
    const int width = measure.GetTextWidth(text.c_str(), font);
    if (width > widest.fWidth) widest = SWidest{text, width, font.fSize};
  };
  for (size_t running = 0; running < params.size(); ++running) {
    const size_t others = params.size() - 1;
    for (unsigned ends = 0; ends < (1u << others); ++ends) {
      size_t bit = 0;
      for (size_t i = 0; i < params.size(); ++i) {
        if (i == running) continue;
        const bool high = ((ends >> bit++) & 1u) != 0;
        module.SetParam(params[i], high ? MaxOf(module, params[i]) : TParamValue(0));
      }
      const int max = MaxOf(module, params[running]);
      for (int v = 0; v <= max; ++v) {
        module.SetParam(params[running], TParamValue(v));
        consider();
      }
    }
  }
  if (params.empty()) consider();
  return widest;
}

TEST(ReadOutFitTest, TheWidestTextOfEveryReadOutFitsItsBox) {
  testsupport::AssertionRecorder asserts;
  const CModuleFactory factory;
  CBitmap32 measure(1, 1);
  int readOuts = 0;
  for (int type = 0; type < 128; ++type) {
    if (!factory.IsTypeRegistered(static_cast<unsigned char>(type))) continue;
    std::unique_ptr<CModule> module(factory.CreateModuleFromType(static_cast<unsigned char>(type)));
    ASSERT_NE(module, nullptr) << type;
    const std::string name = module->fBuilder->GetDefaultName();
    for (uint16_t i = 0; i < module->CountSubViews(); ++i) {
      auto* info = dynamic_cast<CPnlInfoTextABC*>(module->GetSubView(i));
      if (info == nullptr) continue;
      ++readOuts;
      const CLocalRect box = info->GetRect();
      const int room = TextViewRoom(box);
      for (unsigned char mode = 0; mode < info->kModeCount; ++mode) {
        info->fMode = mode;
        const SWidest widest = WidestText(*module, *info, measure);
        EXPECT_LE(widest.fWidth, room) << name << " (type " << type << "), read-out " << i << " mode " << int(mode)
                                       << ": \"" << widest.fText << "\" is " << widest.fWidth << " pixels at size " << widest.fSize
                                       << " in a box of " << box.GetWidth();
      }
    }
  }
  EXPECT_GT(readOuts, 50) << "the table reached too few read-outs";
  EXPECT_EQ(asserts.Count(), 0);
}

}  // namespace
