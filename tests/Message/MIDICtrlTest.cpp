// MIDI controller names and which controllers can be assigned.

#include "portable/Utility/MIDICtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MIDICtrlTest, NameTable) {
  struct Case {
    unsigned char ctrl;
    const char* longName;
    const char* shortName;
  };
  const Case cases[] = {
      {1, "Mod. wheel", "Wheel"},     {2, "Breath", "Breath"},
      {4, "Foot ctrl", "Foot"},       {5, "Port. time", "P.Time"},
      {6, "Data MSB", "D MSB"},       {7, "Volume", "Vol."},
      {8, "Balance", "Bal."},         {10, "Pan", "Pan"},
      {11, "Expression", "Exp."},     {65, "Portamento", "Port."},
      {66, "Sostenuto", "Sost."},     {67, "Soft pedal", "Soft"},
      {69, "Hold 2", "Hld 2"},        {91, "Ext eff depth", "Ex eff"},
      {92, "Tremolo depth", "Trem."}, {93, "Chorus depth", "Chor."},
      {94, "Celeste depth", "Cel."},  {95, "Phaser depth", "Pha."},
      {96, "Data inc", "D inc"},      {97, "Data dec", "D dec"},
      {121, "None", "None"},
  };
  // The table shows that its 21 controllers have names. Counting over 0 to 121 shows that no other
  // controller has one, so a new name needs both a row and a new count.
  int described = 0;
  for (const Case& c : cases) {
    // Streamed as an int, because an unsigned char would be printed as a character.
    EXPECT_TRUE(MIDICtrl::HasDescriptiveName(c.ctrl)) << int(c.ctrl);
    EXPECT_EQ(c.longName, MIDICtrl::GetName(c.ctrl));
    EXPECT_EQ(c.shortName, MIDICtrl::GetShortName(c.ctrl));
  }
  for (unsigned ctrl = 0; ctrl <= 121; ++ctrl) {
    if (MIDICtrl::HasDescriptiveName(static_cast<unsigned char>(ctrl))) ++described;
  }
  EXPECT_EQ(21, described);
}

// A controller without a name of its own gets its number after "Ctrl " or "Ct ".
// GetNonDescriptiveName gives that form even where a name exists, as for 7, which is otherwise
// "Volume". 32 and 64 have plain names although they cannot be assigned.
TEST(MIDICtrlTest, PlainNames) {
  EXPECT_EQ("Ctrl 0", MIDICtrl::GetName(0));
  EXPECT_EQ("Ct 0", MIDICtrl::GetShortName(0));
  EXPECT_EQ("Ctrl 120", MIDICtrl::GetName(120));
  EXPECT_EQ("Ct 98", MIDICtrl::GetShortName(98));
  EXPECT_EQ("Ctrl 7", MIDICtrl::GetNonDescriptiveName(7));
  EXPECT_EQ("Ctrl 32", MIDICtrl::GetName(32));
  EXPECT_EQ("Ct 64", MIDICtrl::GetShortName(64));
  EXPECT_FALSE(MIDICtrl::HasDescriptiveName(3));
}

// Leaves out 32, 64 and 121; the last is kOff, the value for no controller, just above the highest
// assignable one.
TEST(MIDICtrlTest, AssignableControllers) {
  for (unsigned ctrl = 0; ctrl <= 121; ++ctrl) {
    const bool expected = ctrl <= 120 && ctrl != 32 && ctrl != 64;
    EXPECT_EQ(expected, MIDICtrl::IsValid(static_cast<unsigned char>(ctrl))) << ctrl;
  }
}

TEST(MIDICtrlTest, Constants) {
  EXPECT_EQ(121, MIDICtrl::kOff);
  EXPECT_EQ(1, MIDICtrl::kWheel);
  EXPECT_EQ(4, MIDICtrl::kPedal);
  EXPECT_EQ(7, MIDICtrl::kVolume);
  EXPECT_EQ("None", MIDICtrl::GetName(MIDICtrl::kOff));
}

}  // namespace
