// Patch validation errors: texts, accumulation and errors thrown alone.

#include "portable/Exceptions/XPatchError.h"

#include <gtest/gtest.h>

#include <string>

#include "support/AssertionRecorder.h"

namespace {

// Pins how patch errors are counted, worded and passed on. An XPatchError serves both as the base
// of the specific kinds and as an accumulator that takes in other errors through
// AccumErrorMessage, keeping a running count and the first text. A specific kind builds its text
// on construction and already counts as one, so code that catches the base can use its count and
// message directly. The table tests compare the wording of each kind, including the fallback for
// values that have none.
TEST(PatchErrorTest, AccumulatorCountsAndKeepsTheFirstMessage) {
  XPatchError accumulator(XPatchError::kModuleParamDump);
  EXPECT_EQ(0, accumulator.fAccumErrors);
  EXPECT_EQ(XPatchError::kModuleParamDump, accumulator.fDump);
  EXPECT_TRUE(accumulator.GetErrorMessage().empty());

  XPDontExist missingModule(XPDontExist::kModule);
  XPOutOfRange badValue(XPOutOfRange::kParamValue);
  XPDontExist missingCable(XPDontExist::kCable);
  // The return value is the count before this error was added, so three calls give 0, 1 and 2
  // while fAccumErrors ends at 3. A caller can recognise the first error by the 0.
  EXPECT_EQ(0, accumulator.AccumErrorMessage(missingModule));
  EXPECT_EQ(1, accumulator.AccumErrorMessage(badValue));
  EXPECT_EQ(2, accumulator.AccumErrorMessage(missingCable));
  EXPECT_EQ(3, accumulator.fAccumErrors);
  // The later two texts are dropped; only the first error's text stays.
  EXPECT_EQ("Module doesn't exist", accumulator.GetErrorMessage());
}

TEST(PatchErrorTest, ErrorThrownAloneCountsAsOneAndCarriesItsText) {
  // The patch adds up fAccumErrors and keeps GetErrorMessage of what it
  // catches: an error thrown on its own must not vanish there.
  try {
    throw XPOutOfRange(XPOutOfRange::kModuleType);
  } catch (XPatchError& error) {
    EXPECT_EQ(1, error.fAccumErrors);
    EXPECT_EQ("Module type doesn't exist", error.GetErrorMessage());
    // An error thrown alone does not know which dump it belongs to, so the catching code has to
    // supply that itself.
    EXPECT_EQ(XPatchError::kUndefinedDump, error.fDump);
    // The chain still names the derived kind although the error is caught through a reference to
    // the base.
    EXPECT_STREQ("!XPatchError!!XPOutOfRange!!", error.GetTypeChain());
  }
}

// Nesting does not add up: inner holds two errors, yet outer goes from 0 to 1. Inner's stored
// "Connector doesn't exist" is not handed on either, so code that needs the full total must add
// fAccumErrors itself.
TEST(PatchErrorTest, AccumulatingAnAccumulatorCountsOne) {
  XPatchError inner(XPatchError::kCableDump);
  XPDontExist missing(XPDontExist::kConnector);
  inner.AccumErrorMessage(missing);
  inner.AccumErrorMessage(missing);
  XPatchError outer(XPatchError::kFocusDump);
  EXPECT_EQ(0, outer.AccumErrorMessage(inner));
  EXPECT_EQ(1, outer.fAccumErrors);
  EXPECT_EQ("", outer.GetErrorMessage());  // the base has no text of its own
}

// Pairs an expected text with the one produced. The actual text is an owned string because the
// errors in the tables are temporaries, gone before the loop compares them.
struct TextCase {
  const char* expected;
  std::string actual;
};

// Calls GetErrorString, which words the error's kind, rather than GetErrorMessage, which returns
// what was stored. Several texts break the pattern of their class: kKnob and kModuleType are range
// errors worded as "doesn't exist".
TEST(PatchErrorTest, TextsOfEveryKind) {
  const TextCase cases[] = {
      {"Module doesn't exist", XPDontExist(XPDontExist::kModule).GetErrorString()},
      {"Parameter doesn't exist", XPDontExist(XPDontExist::kParam).GetErrorString()},
      {"Connector doesn't exist", XPDontExist(XPDontExist::kConnector).GetErrorString()},
      {"Cable doesn't exist", XPDontExist(XPDontExist::kCable).GetErrorString()},
      {"Parameter value out of range", XPOutOfRange(XPOutOfRange::kParamValue).GetErrorString()},
      {"Morph delta out of range", XPOutOfRange(XPOutOfRange::kMorphDelta).GetErrorString()},
      {"Morph group out of range", XPOutOfRange(XPOutOfRange::kMorphGroup).GetErrorString()},
      {"MIDI ctrl out of range", XPOutOfRange(XPOutOfRange::kMIDICtrl).GetErrorString()},
      {"Knob doesn't exist", XPOutOfRange(XPOutOfRange::kKnob).GetErrorString()},
      {"Invalid Morph keyboard assignment",
       XPOutOfRange(XPOutOfRange::kKeyboardAssign).GetErrorString()},
      {"Invalid context specification", XPOutOfRange(XPOutOfRange::kContext).GetErrorString()},
      {"Module type doesn't exist", XPOutOfRange(XPOutOfRange::kModuleType).GetErrorString()},
      {"Invalid module name", XPOutOfRange(XPOutOfRange::kName).GetErrorString()},
      {"Invalid module position", XPOutOfRange(XPOutOfRange::kModulePosition).GetErrorString()},
      {"Parameter double assigned to knob",
       XPDoubleAssignment(XPDoubleAssignment::kParamToKnob).GetErrorString()},
      {"Parameter double assigned to morph",
       XPDoubleAssignment(XPDoubleAssignment::kParamToMorph).GetErrorString()},
      {"MIDI ctrl double assigned",
       XPDoubleAssignment(XPDoubleAssignment::kMIDICtrlToParam).GetErrorString()},
      {"Knob double assigned", XPDoubleAssignment(XPDoubleAssignment::kKnobToParam).GetErrorString()},
      {"Module already exist", XPDoubleAssignment(XPDoubleAssignment::kModuleID).GetErrorString()},
      {"Incomplete custom data", XPIncompleteData(XPIncompleteData::kCustom).GetErrorString()},
      {"Incomplete parameter data", XPIncompleteData(XPIncompleteData::kParam).GetErrorString()},
      {"Too many modules", XPToMany(XPToMany::kModules).GetErrorString()},
      {"Too many morphs assigned", XPToMany(XPToMany::kMorphs).GetErrorString()},
      {"Morph assignment problem", XPMapError(XPMapError::kMorphMap).GetErrorString()},
      {"Ctrl assignment problem", XPMapError(XPMapError::kCtrlMap).GetErrorString()},
      {"Knob assignment problem", XPMapError(XPMapError::kKnobMap).GetErrorString()},
      {"Patch settings problem", XPMapError(XPMapError::kPatchHeader).GetErrorString()},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.expected, c.actual);
}

// Covers two sorts of value without text: real enumerators such as kModuleColor and
// kParamToMIDICtrl, and numbers cast into the enum. Giving one of them a text later changes both
// the table and the count below.
TEST(PatchErrorTest, KindsWithoutTextGiveTheFallbackAndAreReported) {
  testsupport::AssertionRecorder rec;
  // Each construction takes the text once, so each kind reports once here
  // and once more for the explicit GetErrorString.
  const TextCase cases[] = {
      {"??? out of range", XPOutOfRange(XPOutOfRange::kModuleColor).GetErrorString()},
      {"??? double assignment",
       XPDoubleAssignment(XPDoubleAssignment::kParamToMIDICtrl).GetErrorString()},
      {"??? Doesn't exist",
       XPDontExist(static_cast<XPDontExist::EDontExist>(9)).GetErrorString()},
      {"??? - incomplete dump",
       XPIncompleteData(static_cast<XPIncompleteData::EIncompleteData>(2)).GetErrorString()},
      {"??? too many", XPToMany(static_cast<XPToMany::EToMany>(5)).GetErrorString()},
      {"??? problem", XPMapError(static_cast<XPMapError::EMapError>(4)).GetErrorString()},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.expected, c.actual);
  // Six rows with two reports each make 12, so every row added or removed moves this number by
  // two. It is checked before the error below is built, which therefore stays out of the total.
  EXPECT_EQ(12, rec.Count());
  // Still delivered with its fallback text.
  XPOutOfRange colour(XPOutOfRange::kModuleColor);
  // A missing text does not make the error count for less: it still adds one and has a message
  // that is not empty.
  EXPECT_EQ(1, colour.fAccumErrors);
  EXPECT_EQ("??? out of range", colour.GetErrorMessage());
}

// Each class appends its own name and "!!" to the chain of its base, so a derived error's chain
// begins with the complete text of XPatchError's.
TEST(PatchErrorTest, TypeChains) {
  EXPECT_STREQ("!XPatchError!!", XPatchError().GetTypeChain());
  EXPECT_STREQ("!XPatchError!!XPDontExist!!", XPDontExist(XPDontExist::kModule).GetTypeChain());
  EXPECT_STREQ("!XPatchError!!XPDoubleAssignment!!",
               XPDoubleAssignment(XPDoubleAssignment::kModuleID).GetTypeChain());
  EXPECT_STREQ("!XPatchError!!XPIncompleteData!!",
               XPIncompleteData(XPIncompleteData::kParam).GetTypeChain());
  EXPECT_STREQ("!XPatchError!!XPToMany!!", XPToMany(XPToMany::kModules).GetTypeChain());
  EXPECT_STREQ("!XPatchError!!XPMapError!!", XPMapError(XPMapError::kKnobMap).GetTypeChain());
}

TEST(PatchErrorTest, KindsAreCaughtAsPatchErrorsByValue) {
  XPatchError caught;
  try {
    throw XPToMany(XPToMany::kModules);
  } catch (const XPatchError& error) {
    // Assigning to an XPatchError keeps only the base part of the XPToMany. Count and message
    // survive because they are stored in the base; the derived wording could no longer be asked
    // for, which is why the text has to be taken at construction.
    caught = error;
  }
  EXPECT_EQ(1, caught.fAccumErrors);
  EXPECT_EQ("Too many modules", caught.GetErrorMessage());
}

}  // namespace
