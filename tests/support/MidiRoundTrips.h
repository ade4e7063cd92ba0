#pragma once
// Where the answers went: the editor's MIDI dump and the simulated
// synthesizer's (both "PrintMidi", on the monotonic clock) set side by side.
// For each request of the editor it tells whether the request reached the
// synthesizer, whether the synthesizer's answer left it, and whether that
// answer reached the editor. Messages are matched by their bytes and their
// order in time, never by position alone: a request sent four times with
// the same bytes is four requests.

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using MidiBytes = std::vector<unsigned char>;

struct DumpedMessage {
  double timeMS = 0;  // of the record that held its last byte
  MidiBytes bytes;
};

// The messages one side wrote ("writing" records) and read ("read"
// records), each whole: a message cut over several records is joined, and
// a record holding several messages is split. Other lines (trace lines
// between records, "sending", "Connected") are passed over.
struct MidiDump {
  std::vector<DumpedMessage> written;
  std::vector<DumpedMessage> read;
};
MidiDump ParseMidiDump(const std::string& text);

struct RoundTrip {
  DumpedMessage request;             // as the editor wrote it
  std::optional<double> reachedMS;   // when the synthesizer read it
  std::vector<DumpedMessage> answers;  // what the synthesizer sent before it read the next message
  size_t answersArrived = 0;         // of those, how many the editor read
  std::optional<double> arrivedMS;   // when the last of them reached the editor
  bool Answered() const { return reachedMS && !answers.empty() && answersArrived == answers.size(); }
};

// Every request (a version request or a frame with a checksum, which the
// synthesizer answers) the editor wrote in [fromMS, toMS), in order.
std::vector<RoundTrip> TraceRoundTrips(const MidiDump& editor, const MidiDump& synth, double fromMS, double toMS);

// One line for each unanswered round trip (the last `most` of them), or
// "every request was answered".
std::string DescribeUnanswered(const std::vector<RoundTrip>& trips, size_t most = 16);

}  // namespace testsupport
