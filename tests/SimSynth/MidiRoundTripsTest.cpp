// The editor's and the synthesizer's MIDI dumps set side by side: small
// recorded dumps, each with its verdict on where the answer went.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "MoreAPI/MIDIBackend.h"
#include "support/MidiRoundTrips.h"
#include "support/TempHome.h"

namespace {

using testsupport::DescribeUnanswered;
using testsupport::MidiBytes;
using testsupport::ParseMidiDump;
using testsupport::RoundTrip;
using testsupport::TraceRoundTrips;

// A version request (answered by the synthesizer) and its answer.
const MidiBytes kRequest{0xf0, 0x33, 0x00, 0x06, 0x00, 0x03, 0x03, 0xf7};
const char* const kRequestDump = "0xf0 0x33 0x00 0x06 0x00 0x03 0x03 0xf7 \n";
const MidiBytes kAnswer{0xf0, 0x33, 0x0c, 0x06, 0x00, 0x01, 0x02, 0xf7};

enum class Verdict { kNotReached, kNoAnswer, kAnswerLost, kAnswered };

struct Case {
  const char* name;
  std::string editor;  // the editor's output: its dump among trace lines
  std::string synth;   // the synthesizer's dump
  std::vector<Verdict> verdicts;  // of each request, in order
  const char* said;               // in the description of the last unanswered request
};

Verdict VerdictOf(const RoundTrip& trip) {
  if (!trip.reachedMS) return Verdict::kNotReached;
  if (trip.answers.empty()) return Verdict::kNoAnswer;
  return trip.Answered() ? Verdict::kAnswered : Verdict::kAnswerLost;
}

const std::string kWritten = std::string("1000.000 writing 8 bytes\n") + kRequestDump;
const std::string kSynthRead = std::string("1004.250 read 8 bytes\n") + kRequestDump;
const std::string kSynthAnswer = "1004.300 writing 8 bytes\n0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n";

const Case kCases[] = {
    {"RequestLostBeforeTheSynth", kWritten, "", {Verdict::kNotReached}, "did not reach the synthesizer"},
    {"SynthSentNoAnswer", kWritten, kSynthRead, {Verdict::kNoAnswer}, "reached the synthesizer 4.2 ms later; it sent no answer"},
    {"AnswerLostAfterTheSynth", kWritten, kSynthRead + kSynthAnswer, {Verdict::kAnswerLost},
     "its answer (1 message) left it 4.3 ms after the request; none reached the editor"},
    // The answer read in two pieces, a trace line of the editor between
    // them and between a record's header and its bytes.
    {"AnswerArrived",
     kWritten + "1003.000 sending 8 bytes\n" + kRequestDump +
         "1010.000 read 5 bytes from 55d0\ntrace: a line\n0xf0 0x33 0x0c 0x06 0x00 \n"
         "Major error: not here\n1010.500 read 3 bytes from 55d0\n0x01 0x02 0xf7 \n",
     kSynthRead + kSynthAnswer, {Verdict::kAnswered}, nullptr},
    // A request sent again with the same bytes: the first sending was
    // lost, the second reached the synthesizer and its answer the editor.
    {"FirstSendingLostSecondAnswered",
     kWritten + "6000.000 writing 8 bytes\n" + kRequestDump +
         "6010.000 read 8 bytes from 1\n0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n",
     std::string("6004.000 read 8 bytes\n") + kRequestDump + "6004.100 writing 8 bytes\n"
         "0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n",
     {Verdict::kNotReached, Verdict::kAnswered}, "did not reach the synthesizer"},
    // The first sending answered, the second lost: a sending written
    // after the synthesizer read the message is not what it read.
    {"SecondSendingLost",
     kWritten + "1010.000 read 8 bytes from 1\n0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n" +
         "6000.000 writing 8 bytes\n" + kRequestDump,
     kSynthRead + kSynthAnswer, {Verdict::kAnswered, Verdict::kNotReached}, "did not reach the synthesizer"},
    // Both sendings held up and read together after the second: each
    // answered, each answer read (the answers have the same bytes too).
    {"TwoSendingsHeldUpTogether",
     kWritten + "6000.000 writing 8 bytes\n" + kRequestDump +
         "7010.000 read 16 bytes from 1\n0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 0xf0 0x33 \n"
         "0x0c 0x06 0x00 0x01 0x02 0xf7 \n",
     std::string("7000.000 read 8 bytes\n") + kRequestDump + "7000.100 writing 8 bytes\n" +
         "0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n" + "7000.200 read 8 bytes\n" + kRequestDump +
         "7000.300 writing 8 bytes\n0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n",
     {Verdict::kAnswered, Verdict::kAnswered}, nullptr},
    // A message the synthesizer never answers (a real-time note) is no
    // request, and the synthesizer's message read after the request is no
    // answer to it.
    {"OnlyRequestsCount",
     "999.000 writing 3 bytes\n0x90 0x3c 0x40 \n" + kWritten + "1002.000 writing 3 bytes\n0x90 0x3c 0x00 \n",
     std::string("999.500 read 3 bytes\n0x90 0x3c 0x40 \n") + kSynthRead + "1004.280 read 3 bytes\n0x90 0x3c 0x00 \n" +
         "1004.300 writing 8 bytes\n0xf0 0x33 0x0c 0x06 0x00 0x01 0x02 0xf7 \n",
     {Verdict::kNoAnswer}, "it sent no answer"},
};

class MidiRoundTripsTest : public ::testing::TestWithParam<Case> {};

TEST_P(MidiRoundTripsTest, TellsWhereTheAnswerWent) {
  const Case& c = GetParam();
  const auto trips = TraceRoundTrips(ParseMidiDump(c.editor), ParseMidiDump(c.synth), 0, 1e9);
  ASSERT_EQ(trips.size(), c.verdicts.size());
  for (size_t i = 0; i < trips.size(); ++i) {
    EXPECT_EQ(trips[i].request.bytes, kRequest) << i;
    EXPECT_EQ(VerdictOf(trips[i]), c.verdicts[i]) << i;
  }
  const std::string description = DescribeUnanswered(trips);
  if (c.said == nullptr) {
    EXPECT_EQ(description, "every request was answered\n");
  } else {
    EXPECT_NE(description.find(c.said), std::string::npos) << description;
    EXPECT_NE(description.find("request version request (f0 33 00 06 00 03 03 f7 ) written at "), std::string::npos)
        << description;
  }
}

INSTANTIATE_TEST_SUITE_P(Dumps, MidiRoundTripsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Only the requests written in the window are traced: the editor meets
// one synthesizer after another.
TEST(MidiRoundTrips, OnlyTheWindowsRequests) {
  const auto editor = ParseMidiDump(kWritten + "6000.000 writing 8 bytes\n" + kRequestDump);
  EXPECT_EQ(TraceRoundTrips(editor, {}, 0, 6000).size(), 1u);
  EXPECT_EQ(TraceRoundTrips(editor, {}, 1000.5, 1e9).size(), 1u);
  EXPECT_EQ(TraceRoundTrips(editor, {}, 0, 1e9).size(), 2u);
}

// The parser reads what the dump writes, a message longer than one write
// of the dump included.
TEST(MidiRoundTrips, ReadsTheDumpsOwnRecords) {
  MidiBytes longMessage(700, 0x11);
  longMessage.front() = 0xf0;
  longMessage.back() = 0xf7;
  testsupport::TempDir dir;
  const std::string path = (dir / "dump.txt").string();
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  FILE* capture = std::fopen(path.c_str(), "w");
  ASSERT_NE(capture, nullptr);
  ::dup2(fileno(capture), STDERR_FILENO);
  NSRavlin::DumpMidi(kRequest.data(), static_cast<int32_t>(kRequest.size()), "writing %d bytes", 8);
  NSRavlin::DumpMidi(nullptr, 0, "Already sending, queueing");
  NSRavlin::DumpMidi(longMessage.data(), 700, "read %d bytes from %lx", 700, 0x55d0ul);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::fclose(capture);
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const testsupport::MidiDump dump = ParseMidiDump(text);
  ASSERT_EQ(dump.written.size(), 1u) << text;
  EXPECT_EQ(dump.written[0].bytes, kRequest);
  EXPECT_GT(dump.written[0].timeMS, 0);
  ASSERT_EQ(dump.read.size(), 1u) << text;
  EXPECT_EQ(dump.read[0].bytes, longMessage);
  EXPECT_GE(dump.read[0].timeMS, dump.written[0].timeMS);
}

}  // namespace
