// Flash memory molecules: the name list walk, usage, deletes, transfer
// markers, command results, and the requests and commands the editor sends.

#include "portable/BubbleAndMolecules/FlashMolecules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Message/MoleculeTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::Bytes;

// gtest compares whole vectors of these with operator== and prints them through operator<< when a
// check fails, so a wrong walk shows as a list of names with bank/program.
struct Named {
  std::string name;
  int bank, program;
  bool operator==(const Named& o) const { return name == o.name && bank == o.bank && program == o.program; }
};
std::ostream& operator<<(std::ostream& os, const Named& n) {
  return os << '"' << n.name << "\" " << n.bank << '/' << n.program;
}

// Flattens the dump's name list in its stored order. The expected lists are therefore compared for
// order, for duplicates and for places, not just for the names they hold.
std::vector<Named> Names(const CMFlashDataDump& dump) {
  std::vector<Named> out;
  for (const auto& entry : dump.fNameList) out.push_back({entry.fName, entry.fEntry.fBank, entry.fEntry.fProgram});
  return out;
}

// ---------------------------------------------------------------- writing

struct Example {
  const char* what;
  // Returns a raw pointer that the caller owns; the loop below puts it into a unique_ptr at once.
  std::function<CMolecule*()> make;
  Bytes body;  // after the id
  bool request;
};

// The last byte of a delete command is its origin: kFlashData is written as 0 and kFlashDumper as
// 1. The command result further down reads the same two codes back.
TEST(FlashMolecules, RequestsAndCommandsAreTheirBytes) {
  const std::vector<Example> examples = {
      {"name request", [] { return new CMFlashDataRequest(CFlashEntry(8, 98)); }, {8, 98}, true},
      {"patch request", [] { return new CMFlashDumpRequest(CFlashEntry(0, 0)); }, {0, 0}, true},
      {"load", [] { return new CMFlashLoadCommand(3, CFlashEntry(2, 7)); }, {3, 2, 7}, false},
      {"store", [] { return new CMFlashStoreCommand(0, CFlashEntry(8, 98)); }, {0, 8, 98}, false},
      {"delete from the flash view", [] { return new CMFlashDeleteCommand(CFlashEntry(1, 2), kFlashData); },
       {1, 2, 0}, false},
      {"delete from a bank transfer", [] { return new CMFlashDeleteCommand(CFlashEntry(1, 2), kFlashDumper); },
       {1, 2, 1}, false},
  };
  for (const auto& example : examples) {
    std::unique_ptr<CMolecule> molecule(example.make());
    const moltest::SWritten written = moltest::Write(*molecule);
    EXPECT_EQ(moltest::After(written.fBody), example.body) << example.what;
    EXPECT_EQ(written.fRequest, example.request) << example.what;
    // None of these commands needs 8-to-7 coding; the example bytes all stay below 0x80.
    EXPECT_FALSE(written.fCoded) << example.what;
    // Framing without coding and unpacking again must give back the whole body, id included, which
    // is why this compares with fBody and not with the example bytes.
    const Bytes received = moltest::ThroughFrame(written.fBody, false);
    EXPECT_EQ(moltest::Payload(received), written.fBody) << example.what;
  }
}

// ------------------------------------------------------------- name lists

struct NameListCase {
  const char* what;
  Bytes body;  // id first
  // The first is read from the byte after the id, where any nonzero value counts as true (1 and 7
  // here). The second is true when the list closes with 0x04 and false when it closes with 0x05.
  bool response, endOfData;
  std::vector<Named> names;
};

// The walk starts at bank 0, program 0. A name is stored at the current place and then moves the
// program on by one; 0x01 p sets the program, 0x02 skips one place, 0x03 b p sets bank and
// program. In the first case A lands on 0, B on 1, the gap moves 2 to 3, and C lands on 3. Program
// 98 is the last place, so neither a name nor a skip moves past it. A leading 0x00 is an empty
// name, and bytes from 0x06 up start a name.
TEST(FlashMolecules, NameListWalksThroughThePlaces) {
  const std::vector<NameListCase> cases = {
      {"names A, B and C with a gap, end of data",
       {22, 0x01, 0x41, 0x00, 0x42, 0x00, 0x02, 0x43, 0x00, 0x04}, true, true,
       {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 3}}},
      {"X at bank 2 program 50, more to come", {22, 0x00, 0x03, 0x02, 0x32, 0x58, 0x00, 0x05}, false, false,
       {{"X", 2, 50}}},
      {"a name at 98 leaves the place at 98", {22, 1, 0x03, 4, 98, 'Y', 0, 'Z', 0, 0x02, 'W', 0, 0x04}, true, true,
       {{"Y", 4, 98}, {"Z", 4, 98}, {"W", 4, 98}}},
      {"program item, empty name, 16-character name",
       {22, 1, 0x01, 10, 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0x05},
       true, false, {{"", 0, 10}, {"ABCDEFGHIJKLMNOP", 0, 11}}},
      {"names starting with bytes above the item codes", {22, 7, 0x06, 0x7F, 0, 0xFF, 0, 0x04}, true, true,
       {{"\x06\x7F", 0, 0}, {"\xFF", 0, 1}}},
      {"an empty list", {22, 0, 0x04}, false, true, {}},
  };
  for (const auto& c : cases) {
    CMFlashDataDump dump;
    testsupport::AssertionRecorder none;
    // The returned count must cover the whole body, which shows that the closing item was consumed
    // and that a 16-character name took no terminator.
    EXPECT_EQ(moltest::ReadInto(dump, c.body), c.body.size()) << c.what;
    EXPECT_TRUE(none.None()) << c.what;
    EXPECT_EQ(dump.fResponseToRequest, c.response) << c.what;
    EXPECT_EQ(dump.fEndOfData, c.endOfData) << c.what;
    EXPECT_EQ(Names(dump), c.names) << c.what;
  }
}

// Each value out of range is reported on its own and then limited. Bank 9 becomes 8 and program
// 120 becomes 98, which gives two reports and puts A at 8/98; the later program item 99 gives the
// third and puts B at 8/98 as well.
TEST(FlashMolecules, PlacesBeyondTheMemoryAreReportedAndBounded) {
  CMFlashDataDump dump;
  testsupport::AssertionRecorder recorder;
  moltest::ReadInto(dump, {22, 1, 0x03, 9, 120, 'A', 0, 0x01, 99, 'B', 0, 0x04});
  EXPECT_EQ(recorder.Count(), 3);
  EXPECT_EQ(Names(dump), (std::vector<Named>{{"A", 8, 98}, {"B", 8, 98}}));
}

// Only 0x04 or 0x05 ends the list. Without one, the reader asks for another item after the skip
// and hits the end of the bytes, so the caller gets an exception and not a short list.
TEST(FlashMolecules, NameListWithoutEndMarkRunsIntoTheBound) {
  CMFlashDataDump dump;
  EXPECT_THROW(moltest::ReadInto(dump, {22, 1, 'A', 0, 'B', 0, 0x02}), XMStreamOverflow);
}

// ---------------------------------------------------- the other reports

TEST(FlashMolecules, UsageIsHighTimes128PlusLowAndBoundedAt1000) {
  // The low byte comes first: 104, 7 is 7 * 128 + 104 = 1000, which is still accepted. 105, 7
  // makes 1001, so it is reported once and limited to 1000.
  struct Case {
    Bytes body;
    int usage, asserts;
  };
  for (const Case& c : {Case{{19, 104, 7}, 1000, 0}, Case{{19, 0, 0}, 0, 0}, Case{{19, 127, 0}, 127, 0},
                        Case{{19, 105, 7}, 1000, 1}, Case{{19, 0xFF, 0xFF}, 1000, 1}}) {
    CMFlashUsageDump dump;
    testsupport::AssertionRecorder recorder;
    EXPECT_EQ(moltest::ReadInto(dump, c.body), 3u);
    EXPECT_EQ(dump.fUsage, c.usage);
    EXPECT_EQ(recorder.Count(), c.asserts);
  }
}

TEST(FlashMolecules, DeleteDumpReadsItsPlace) {
  CMFlashDeleteDump dump;
  EXPECT_EQ(moltest::ReadInto(dump, {21, 8, 98}), 3u);
  EXPECT_EQ(dump.fEntry, CFlashEntry(8, 98));
  // Bank and program are checked separately: 9 becomes 8 and 99 becomes 98, with one report for
  // each.
  CMFlashDeleteDump beyond;
  testsupport::AssertionRecorder recorder;
  moltest::ReadInto(beyond, {21, 9, 99});
  EXPECT_EQ(recorder.Count(), 2);
  EXPECT_EQ(beyond.fEntry, CFlashEntry(8, 98));
}

// After the id come bank, program, origin and result. An unknown origin falls back to kFlashData
// and an unknown result to kMemFull, each with its own report, so the bytes 2, 6 give two
// assertions and still leave a usable result.
TEST(FlashMolecules, CommandResultMapsOriginAndResultWithFallbacks) {
  struct Case {
    Bytes body;
    EFlashCommandOrigin origin;
    CMFlashCommandResult::EResult result;
    int asserts;
  };
  const std::vector<Case> cases = {
      {{13, 1, 2, 0, 0}, kFlashData, CMFlashCommandResult::kLoadOK, 0},
      {{13, 1, 2, 1, 5}, kFlashDumper, CMFlashCommandResult::kDeleteOK, 0},
      {{13, 1, 2, 0, 4}, kFlashData, CMFlashCommandResult::kMemProt, 0},
      {{13, 1, 2, 2, 6}, kFlashData, CMFlashCommandResult::kMemFull, 2},
      {{13, 1, 2, 0x7F, 0x7F}, kFlashData, CMFlashCommandResult::kMemFull, 2},
  };
  for (const auto& c : cases) {
    CMFlashCommandResult result;
    // A new result starts as kUnknown, so a read that failed to set it could not pass for one of
    // the expected values.
    EXPECT_EQ(result.fResult, CMFlashCommandResult::kUnknown);
    testsupport::AssertionRecorder recorder;
    EXPECT_EQ(moltest::ReadInto(result, c.body), 5u);
    EXPECT_EQ(result.fIndex, CFlashEntry(1, 2));
    EXPECT_EQ(result.fOrigin, c.origin);
    EXPECT_EQ(result.fResult, c.result);
    EXPECT_EQ(recorder.Count(), c.asserts);
  }
}

// Only code 2 (kDumpUp) is followed by a patch name, which ends at a zero byte or after 16
// characters. Code 5 has no result of its own: it is reported once and treated as
// kMemoryProtected, so it also goes to that handler.
TEST(FlashMolecules, DumpMarkerCodesAreOneBelowTheResults) {
  struct Case {
    Bytes body;
    CMFlashDumpMarker::EResult result;
    const char* handler;
    std::string name;
    int asserts;
  };
  const std::vector<Case> cases = {
      {{24, 0, 1, 2}, CMFlashDumpMarker::kDumpDownOK, "HandleDumpDownOK", "", 0},
      {{24, 1, 1, 2}, CMFlashDumpMarker::kMemoryProtected, "HandleMemoryProtected", "", 0},
      {{24, 2, 1, 2, 'P', 'a', 't', 0}, CMFlashDumpMarker::kDumpUp, "HandleDumpUp", "Pat", 0},
      {{24, 2, 1, 2, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
       CMFlashDumpMarker::kDumpUp, "HandleDumpUp", "ABCDEFGHIJKLMNOP", 0},
      {{24, 3, 1, 2}, CMFlashDumpMarker::kMemoryFull, "HandleMemoryFull", "", 0},
      {{24, 4, 1, 2}, CMFlashDumpMarker::kEntryEmpty, "HandleEntryEmpty", "", 0},
      {{24, 5, 1, 2}, CMFlashDumpMarker::kMemoryProtected, "HandleMemoryProtected", "", 1},
  };
  moltest::CRecordingHandlers handlers;
  for (const auto& c : cases) {
    CMFlashDumpMarker marker;
    EXPECT_EQ(marker.fResult, CMFlashDumpMarker::kUnitialized);
    {
      // The recorder lives only for the read, so the count covers parsing and not the dispatch
      // below.
      testsupport::AssertionRecorder recorder;
      EXPECT_EQ(moltest::ReadInto(marker, c.body), c.body.size());
      EXPECT_EQ(recorder.Count(), c.asserts);
    }
    EXPECT_EQ(marker.fResult, c.result);
    EXPECT_EQ(marker.fIndex, CFlashEntry(1, 2));
    EXPECT_EQ(marker.fPatchName, c.name);
    // Only kDumpUp ends its bubble; the other results, the fallback included, do not.
    EXPECT_EQ(marker.IsTerminatingMolecule(), c.result == CMFlashDumpMarker::kDumpUp);
    CBubble bubble;
    // The recording handlers are shared by all cases, so the log is emptied before each dispatch.
    // The comparison below then proves that exactly one handler ran.
    handlers.fCalls.clear();
    marker.UseOnSynth(moltest::StandIn<CSynth>(), bubble);
    EXPECT_EQ(handlers.fCalls, std::vector<std::string>{c.handler});
    if (c.result == CMFlashDumpMarker::kDumpUp) {
      // Compares addresses: the handler must receive this very bubble, not a copy of it.
      EXPECT_EQ(handlers.fBubble, &bubble);
      EXPECT_EQ(handlers.fName, c.name);
    }
    if (c.result == CMFlashDumpMarker::kEntryEmpty) {
      EXPECT_EQ(*handlers.fEntry, CFlashEntry(1, 2));
    }
  }
}

// A marker that was never read still has kUnitialized. Using it is reported once and calls no
// handler, and the call returns normally.
TEST(FlashMolecules, UninitializedMarkerIsReportedAndGoesNowhere) {
  moltest::CRecordingHandlers handlers;
  CMFlashDumpMarker marker;
  CBubble bubble;
  testsupport::AssertionRecorder recorder;
  marker.UseOnSynth(moltest::StandIn<CSynth>(), bubble);
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_TRUE(handlers.fCalls.empty());
}

// Takes each report along the whole path: frame, payload, molecule, handler. The parsed length
// must equal the body length for both codings, so no padding from the frame may reach the
// molecule.
TEST(FlashMolecules, ReportsPassTheFrameAndReachTheirHandlers) {
  moltest::CRecordingHandlers handlers;
  CBubble bubble;
  struct Case {
    Bytes body;
    std::function<CMolecule*()> make;
    const char* handler;
  };
  const std::vector<Case> cases = {
      {{22, 1, 'A', 0, 0x04}, [] { return new CMFlashDataDump(); }, "HandleFlashDataDump"},
      {{19, 104, 7}, [] { return new CMFlashUsageDump(); }, "HandleFlashUsageDump"},
      {{21, 3, 4}, [] { return new CMFlashDeleteDump(); }, "HandleFlashDeleteDump"},
      {{13, 3, 4, 1, 5}, [] { return new CMFlashCommandResult(); }, "HandleFlashCommandResult"},
  };
  for (const auto& c : cases) {
    // The synthesizer sends these 8-to-7 coded or not; both come back unchanged.
    for (bool coded : {false, true}) {
      const Bytes received = moltest::ThroughFrame(c.body, coded);
      std::unique_ptr<CMolecule> molecule(c.make());
      EXPECT_EQ(moltest::ReadInto(*molecule, moltest::Payload(received)), c.body.size());
      handlers.fCalls.clear();
      molecule->UseOnSynth(moltest::StandIn<CSynth>(), bubble);
      EXPECT_EQ(handlers.fCalls, std::vector<std::string>{c.handler});
    }
  }
  // Only the usage case sets this value, and it remains after the later cases: 7 * 128 + 104 =
  // 1000.
  EXPECT_EQ(handlers.fUsage, 1000);
}

// Each body is complete as written and is cut short by the helper. The name list uses a place, a
// name, a skip, a program item and an end mark, so a cut can fall inside each of these. The marker
// uses code 2 because that is the form with a name, where losing the final zero must also throw.
TEST(FlashMolecules, TruncatedBodiesThrowStreamOverflow) {
  const std::vector<std::pair<Bytes, moltest::Maker>> cases = {
      {{22, 1, 0x03, 2, 5, 'N', 'a', 'm', 'e', 0, 0x02, 0x01, 9, 0x04}, [] { return new CMFlashDataDump(); }},
      {{19, 104, 7}, [] { return new CMFlashUsageDump(); }},
      {{21, 3, 4}, [] { return new CMFlashDeleteDump(); }},
      {{24, 2, 3, 4, 'N', 0}, [] { return new CMFlashDumpMarker(); }},
      {{13, 3, 4, 1, 5}, [] { return new CMFlashCommandResult(); }},
  };
  moltest::ExpectEveryCutThrows(cases);
}

}  // namespace
