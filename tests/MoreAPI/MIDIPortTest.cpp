// The portable MIDI layer: the event queue, parsers, open inputs, the
// registries and the message lengths.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "MoreAPI/MIDIPort.h"
#include "support/AssertionRecorder.h"

namespace {

using namespace NSRavlin;

// Drives the portable MIDI classes directly, with fake devices in place of hardware. Events go
// into a queue by PutEvent and come out by GetEvent; the fakes are registered and looked up by
// name, and FakeInput also opens real CMIDIInput objects tied to a parser. Misuse is checked by
// counting reports in an AssertionRecorder, which must exist before the call it watches. The
// registry pointer and the list of open inputs are global, so a test that leaves a registry or
// input alive upsets the later ones.
CMIDIEvent Event(unsigned char status, unsigned char d1) {
  CMIDIEvent e;
  e.fStatus = status;
  e.fData1 = d1;
  return e;
}

TEST(MIDIEventFIFO, TakesAsManyAsItHasSlotsThenDrops) {
  CMIDIEventWriteFIFO fifo(256);
  // The 257th event has data 256 & 0x7F = 0 and finds no slot. The newest event is the one
  // dropped: had it replaced the oldest, the first read below would give 1 instead of 0.
  for (int i = 0; i < 257; ++i) fifo.PutEvent(Event(0x90, static_cast<unsigned char>(i & 0x7F)));
  CMIDIEvent e;
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(fifo.GetEvent(e));
    EXPECT_EQ(e.fData1, i & 0x7F);
  }
  EXPECT_FALSE(fifo.GetEvent(e));
  // Room again once read.
  fifo.PutEvent(Event(0x80, 5));
  ASSERT_TRUE(fifo.GetEvent(e));
  EXPECT_EQ(e.fStatus, 0x80);
}

TEST(MIDIEventFIFO, EmptyQueueLeavesTheEventUntouched) {
  CMIDIEventWriteFIFO fifo(4);
  // Recognisable values, so that a failed read which cleared or overwrote the event would show.
  CMIDIEvent e = Event(0xB0, 7);
  EXPECT_FALSE(fifo.GetEvent(e));
  EXPECT_EQ(e.fStatus, 0xB0);
  EXPECT_EQ(e.fData1, 7);
}

TEST(MIDIEventFIFO, SizeMustBeAPowerOfTwo) {
  testsupport::AssertionRecorder rec;
  // 100 is reported once and the queue falls back to 256 slots, so 256 of the 300 events below
  // come out and 44 are dropped.
  CMIDIEventWriteFIFO fifo(100);
  EXPECT_EQ(rec.Count(), 1);
  for (int i = 0; i < 300; ++i) fifo.PutEvent(Event(0x90, 1));
  int taken = 0;
  CMIDIEvent e;
  while (fifo.GetEvent(e)) ++taken;
  EXPECT_EQ(taken, 256);
}

// ------------------------------------------------------- registered ports

class FakeInput : public CRegisteredMIDIInput {
 public:
  FakeInput(const char* name, const char* api) { SetNames(name, api); }
  // The caller owns the new input and has to delete it.
  CMIDIInput* Create(CMIDIInputParser* parser) override { return new CMIDIInput(this, parser); }
};

class FakeOutput : public CRegisteredMIDIOutput {
 public:
  FakeOutput(const char* name, const char* api) { SetNames(name, api); }
  CMIDIOutput* Create() override { return nullptr; }
};

TEST(MIDIRegistry, FindsTheFirstOfTwoDevicesWithTheSameName) {
  CMIDIInputRegistry registry;
  registry.Register(new FakeInput("Port A", "X"));
  registry.Register(new FakeInput("Port B", "X"));
  registry.Register(new FakeInput("Port B", "Y"));
  // 99 is no valid index here, so the 1 below must have been written by the lookup.
  uint16_t index = 99;
  ASSERT_TRUE(registry.GetIndexFromName("Port B", index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(std::string(registry.GetRegistered(index)->GetOSAPI()), "X");
  EXPECT_FALSE(registry.GetIndexFromName("port b", index));  // case counts
  EXPECT_FALSE(registry.GetIndexFromName("Port", index));
  EXPECT_EQ(registry.Count(), 3);
}

TEST(MIDIRegistry, IndexPastTheEndIsReported) {
  CMIDIOutputRegistry registry;
  registry.Register(new FakeOutput("Out", "X"));
  testsupport::AssertionRecorder rec;
  // With one device registered, index 1 is the first past the end: null comes back along with the
  // report.
  EXPECT_EQ(registry.GetRegistered(1), nullptr);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(MIDIRegistry, FirstRegistryOfAKindIsTheGlobalOne) {
  ASSERT_EQ(CMIDIInputRegistry::gRegistry, nullptr);
  {
    // The second registry must not displace the first. Leaving the scope destroys them in reverse
    // order, and the pointer is null again afterwards.
    CMIDIInputRegistry first;
    CMIDIInputRegistry second;
    EXPECT_EQ(CMIDIInputRegistry::gRegistry, &first);
  }
  EXPECT_EQ(CMIDIInputRegistry::gRegistry, nullptr);
}

TEST(MIDIRegistry, NamesAreCutToThirtyTwoCharactersAndCompareWithTheirAPI) {
  const FakeInput longName("A device name that is far longer than thirty-two", "ALSA");
  EXPECT_EQ(std::string(longName.GetName()), "A device name that is far longer");
  // The temporary's name is exactly 32 characters, so it equals the longer one once that has been
  // cut.
  EXPECT_TRUE(longName.IsEqual(FakeInput("A device name that is far longer", "ALSA")));
  EXPECT_FALSE(longName.IsEqual(FakeInput("A device name that is far longer", "JACK")));
}

// ---------------------------------------------------------- open inputs

TEST(MIDIInput, OpenInputsAreListedAndFreeTheirParserWhenDeleted) {
  FakeInput device("In", "X");
  CMIDIInputParser parser;
  EXPECT_FALSE(parser.IsInterruptHandleSysexEnabled());
  // A raw pointer, because the deletion itself is under test: it must take the input off the list
  // and detach the parser.
  auto* input = device.Create(&parser);
  EXPECT_EQ(parser.GetAttachedMIDIInput(), input);
  ASSERT_EQ(CMIDIInput::GetOpenInputList().size(), 1u);
  delete input;
  EXPECT_TRUE(CMIDIInput::GetOpenInputList().empty());
  EXPECT_EQ(parser.GetAttachedMIDIInput(), nullptr);
  std::unique_ptr<CMIDIInput> again(device.Create(&parser));
  EXPECT_EQ(parser.GetAttachedMIDIInput(), again.get());
}

TEST(MIDIInput, ASecondInputOnOneParserIsReported) {
  FakeInput device("In", "X");
  CMIDIInputParser parser;
  std::unique_ptr<CMIDIInput> first(device.Create(&parser));
  testsupport::AssertionRecorder rec;
  std::unique_ptr<CMIDIInput> second(device.Create(&parser));
  EXPECT_EQ(rec.Count(), 1);
  // This detaches the parser although the first input still uses it, which sets up the report
  // below.
  second.reset();
  first.reset();  // the parser has nothing left to detach: reported again
  EXPECT_EQ(rec.Count(), 2);
}

// ------------------------------------------------------ message lengths

TEST(MIDIStatusTable, GivesTheLengthsOfTheStandard) {
  // Sizes include the status byte, so a program change (0xC0) is 2. Zero stands for no fixed
  // length: data bytes below 0x80, and the system exclusive start and end, 0xF0 and 0xF7.
  struct Case {
    int status;
    int size;
  } cases[] = {{0x00, 0}, {0x7F, 0}, {0x80, 3}, {0x9F, 3}, {0xB5, 3}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
               {0xEF, 3}, {0xF0, 0}, {0xF1, 2}, {0xF2, 3}, {0xF3, 2}, {0xF4, 1}, {0xF6, 1}, {0xF7, 0},
               {0xF8, 1}, {0xFE, 1}, {0xFF, 1}};
  for (const Case& c : cases) EXPECT_EQ(gStatusByteToMessageSizeArray[c.status], c.size) << std::hex << c.status;
}

}  // namespace
