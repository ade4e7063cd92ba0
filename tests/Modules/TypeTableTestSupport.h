#pragma once
// Checks every type table of a category against counts typed from the
// types' descriptions: one row per type, one call per row.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <cstring>
#include <string>
#include <vector>

#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/panelCustom.h"
#include "portable/Patch/PatchLoad.h"
#include "support/AssertionRecorder.h"

namespace typetest {

template <unsigned char... Values>
inline constexpr unsigned char kByteList[] = {Values...};
// A list of bytes for a row: Bytes<64, 64, 0>.
template <unsigned char... Values>
inline constexpr std::span<const unsigned char> Bytes = kByteList<Values...>;

struct STypeCase {
  const SModuleTypeTable* fTable;
  unsigned char fType, fRows, fItems, fCustomBytes, fDynMem;
  uint16_t fToolbarIndex;  // place in the category's palette, gaps counted
  // Connector kinds by number: 'A'udio, 'C'ontrol, 'L'ogic, 'S'lave.
  const char* fInputs;
  const char* fOutputs;
  std::span<const unsigned char> fDefaults;     // one per parameter
  std::span<const unsigned char> fUnmorphable;  // ascending
  std::span<const unsigned char> fLinked;       // pairs, flattened
  bool fModuleLed;
  // Checked only where a row gives them:
  signed char fBlink = -1;    // LED data bytes the module takes
  signed char fLedItem = -1;  // the item that is the module LED
  bool fOwnLayout = false;    // laid out without positions: no two items overlap
};

inline char KindOf(const CPnlHole* hole) {
  if (dynamic_cast<const CPnlSlaveInHole*>(hole) || dynamic_cast<const CPnlSlaveOutHole*>(hole)) return 'S';
  if (dynamic_cast<const CPnlAudioInHole*>(hole) || dynamic_cast<const CPnlAudioOutHole*>(hole)) return 'A';
  if (dynamic_cast<const CPnlControlInHole*>(hole) || dynamic_cast<const CPnlControlOutHole*>(hole)) return 'C';
  if (dynamic_cast<const CPnlLogicInHole*>(hole) || dynamic_cast<const CPnlLogicOutHole*>(hole)) return 'L';
  return '?';
}

template <class THole>
std::string KindsOf(const std::vector<THole*>& holes) {
  std::string kinds;
  for (const THole* hole : holes) kinds += KindOf(hole);
  return kinds;
}

// No two items of the type's panel overlap.
inline void CheckItemsApart(const STypeCase& c) {
  const CModuleTypeDescriptor descriptor(*c.fTable);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  const auto& table = dynamic_cast<const CTableModule&>(*module);
  for (size_t i = 0; i < table.GetItemCount(); ++i) {
    const NSRavlin::CLocalRect a = table.GetItem(i)->GetRect();
    for (size_t j = i + 1; j < table.GetItemCount(); ++j) {
      const NSRavlin::CLocalRect b = table.GetItem(j)->GetRect();
      const bool overlap = a.fLeft < b.fRight && b.fLeft < a.fRight && a.fTop < b.fBottom && b.fTop < a.fBottom;
      EXPECT_FALSE(overlap) << c.fTable->fDefName << " items " << i << " and " << j;
    }
  }
}

// Builds the type from its table and compares it with the row; every item
// lies inside the panel, every value of every parameter has a text, and
// nothing is reported on the way.
inline void CheckBuiltType(const STypeCase& c) {
  SCOPED_TRACE(c.fTable->fDefName);
  testsupport::AssertionRecorder asserts;
  const CModuleTypeDescriptor descriptor(*c.fTable);
  EXPECT_TRUE(descriptor.DebugCheckInited());
  EXPECT_EQ(descriptor.GetType(), c.fType);
  EXPECT_EQ(descriptor.GetPanelHeight(), c.fRows);
  EXPECT_EQ(descriptor.GetModuleResourceSpec()->fDynMem, c.fDynMem);
  ASSERT_EQ(descriptor.GetParamCount(), c.fDefaults.size());
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetParamCount(), c.fDefaults.size());
  EXPECT_EQ(KindsOf(module->fInHoleList), c.fInputs);
  EXPECT_EQ(KindsOf(module->fOutHoleList), c.fOutputs);
  EXPECT_EQ(module->GetCustomData().GetSize(), c.fCustomBytes);
  EXPECT_EQ(module->fLed != nullptr, c.fModuleLed);
  EXPECT_LE(std::strlen(c.fTable->fDefName), 16u);
  if (c.fBlink >= 0) {
    EXPECT_EQ(module->fBlink, c.fBlink);
  }
  auto* table = dynamic_cast<CTableModule*>(module.get());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetItemCount(), c.fItems);
  if (c.fLedItem >= 0) {
    EXPECT_EQ(module->fLed, dynamic_cast<CPnlLed*>(table->GetItem(static_cast<size_t>(c.fLedItem))));
  }
  if (c.fOwnLayout) CheckItemsApart(c);
  const NSRavlin::CLocalRect panel = module->GetRect();
  for (size_t i = 0; i < table->GetItemCount(); ++i) {
    const NSRavlin::CLocalRect r = table->GetItem(i)->GetRect();
    EXPECT_GE(r.fLeft, 0) << i;
    EXPECT_GE(r.fTop, 0) << i;
    EXPECT_LE(r.fRight, panel.fRight - panel.fLeft) << i;
    EXPECT_LE(r.fBottom, panel.fBottom - panel.fTop) << i;
  }
  for (unsigned char p = 0; p < descriptor.GetParamCount(); ++p) {
    EXPECT_EQ(module->GetParam(p), c.fDefaults[p]) << int(p);
    EXPECT_LE(module->GetParam(p), descriptor.GetParamSpec(p).fMax) << int(p);
    const bool unmorphable = std::find(c.fUnmorphable.begin(), c.fUnmorphable.end(), p) != c.fUnmorphable.end();
    EXPECT_EQ(descriptor.IsParamMorphable(p), !unmorphable) << int(p);
    unsigned char other = 0;
    bool linked = false;
    unsigned char expectedOther = 0;
    for (size_t i = 0; i + 1 < c.fLinked.size(); i += 2) {
      if (c.fLinked[i] == p || c.fLinked[i + 1] == p) {
        linked = true;
        expectedOther = c.fLinked[i] == p ? c.fLinked[i + 1] : c.fLinked[i];
      }
    }
    EXPECT_EQ(descriptor.IsParamLinked(p, other), linked) << int(p);
    if (linked) {
      EXPECT_EQ(other, expectedOther) << int(p);
    }
    for (unsigned v = 0; v <= descriptor.GetParamSpec(p).fMax; ++v) {
      std::string text;
      descriptor.GetParamText(p, static_cast<unsigned char>(v), *module, text);
      EXPECT_FALSE(text.empty()) << int(p) << " " << v;
    }
  }
  EXPECT_TRUE(asserts.None());
}

// The factory places the type in the named palette at the row's place and
// names a new module after the table, with the type's outputs.
inline void CheckPlaceInPalette(const STypeCase& c, const std::string& category) {
  SCOPED_TRACE(c.fTable->fDefName);
  const CModuleFactory factory;
  const CBuildModule* descriptor = factory.GetModuleBuilder(c.fType);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(factory.GetCategoryName(descriptor->GetCategoryIndex()), category);
  EXPECT_EQ(descriptor->GetToolbarIndex(), c.fToolbarIndex);
  std::string hint;
  descriptor->GetToolbarHintText(hint);
  EXPECT_EQ(hint.rfind(c.fTable->fHintText, 0), 0u) << hint;
  std::unique_ptr<CModule> module(factory.CreateModuleFromType(c.fType));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->fName, c.fTable->fDefName);
  EXPECT_EQ(KindsOf(module->fOutHoleList), c.fOutputs);
}

// A parameter value and the display text the type gives it.
struct STextCase {
  const SModuleTypeTable* fTable;
  unsigned char fParam, fValue;
  const char* fText;
};

inline void CheckTexts(std::span<const STextCase> cases) {
  for (const STextCase& c : cases) {
    const CModuleTypeDescriptor descriptor(*c.fTable);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    std::string text;
    descriptor.GetParamText(c.fParam, c.fValue, *module, text);
    EXPECT_EQ(text, c.fText) << c.fTable->fDefName << " " << int(c.fParam) << " " << int(c.fValue);
  }
}

// The parameter numbers the next-parameter command visits from the last
// entry of the edit order on, once round.
inline std::vector<unsigned char> EditRound(const CBuildModule& descriptor, unsigned char from) {
  std::vector<unsigned char> visited;
  unsigned char at = from;
  for (unsigned char i = 0; i < descriptor.GetParamCount(); ++i) {
    at = descriptor.GetNextParamFrom(at);
    visited.push_back(at);
  }
  return visited;
}

}  // namespace typetest
