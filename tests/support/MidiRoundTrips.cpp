#include "support/MidiRoundTrips.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

#include "support/SimSynthCodec.h"

namespace testsupport {

namespace {

constexpr unsigned char kSysexStart = 0xF0, kSysexEnd = 0xF7, kFirstRealTime = 0xF8;

// Whole messages from bytes cut anywhere: a system-exclusive message runs
// from its 0xF0 to its 0xF7, a short one has the length of its status.
class MessageJoiner {
 public:
  explicit MessageJoiner(std::vector<DumpedMessage>& out) : fOut(out) {}
  void Add(unsigned char byte, double timeMS) {
    if (byte >= kFirstRealTime) {
      fOut.push_back({timeMS, {byte}});
      return;
    }
    if (byte >= 0x80 && byte != kSysexEnd) {
      fCurrent = {byte};  // a start cuts off an unfinished message
      fWanted = byte == kSysexStart ? 0 : ShortLength(byte);
    } else if (!fCurrent.empty()) {
      fCurrent.push_back(byte);
    }
    if (fCurrent.empty()) return;
    const bool sysexEnded = fCurrent[0] == kSysexStart && byte == kSysexEnd;
    if (sysexEnded || (fWanted > 0 && fCurrent.size() == fWanted)) {
      fOut.push_back({timeMS, fCurrent});
      fCurrent.clear();
    }
  }

 private:
  static size_t ShortLength(unsigned char status) {
    if (status >= 0xF0) return 1;
    const unsigned char kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
  }
  std::vector<DumpedMessage>& fOut;
  MidiBytes fCurrent;
  size_t fWanted = 0;
};

// For each message of `sent`, the index in `arrived` of its arrival, or -1.
// Each arrival goes to the latest sending of its bytes not after it that
// has none yet: a re-sent message whose first sending was lost takes the
// arrival, and two sendings held up together both arrive.
std::vector<int> MatchArrivals(const std::vector<DumpedMessage>& sent, const std::vector<DumpedMessage>& arrived) {
  std::map<MidiBytes, std::vector<size_t>> sentByBytes;
  for (size_t i = 0; i < sent.size(); ++i) sentByBytes[sent[i].bytes].push_back(i);
  std::vector<int> match(sent.size(), -1);
  for (size_t j = 0; j < arrived.size(); ++j) {
    const auto same = sentByBytes.find(arrived[j].bytes);
    if (same == sentByBytes.end()) continue;
    for (auto i = same->second.rbegin(); i != same->second.rend(); ++i) {
      if (sent[*i].timeMS > arrived[j].timeMS || match[*i] >= 0) continue;
      match[*i] = static_cast<int>(j);
      break;
    }
  }
  return match;
}

// What the synthesizer answers: its version request, and every frame with
// a checksum (one without is a real-time message, never answered).
bool IsRequest(const MidiBytes& message) {
  if (simsynth::IsVersionRequest(message)) return true;
  try {
    return simsynth::IsFrame(message) && simsynth::Unpack(message).hasChecksum;
  } catch (const simsynth::DecodeError&) {
    return false;
  }
}

std::string KindOf(const MidiBytes& message) {
  if (simsynth::IsVersionRequest(message)) return "version request";
  try {
    const simsynth::Frame frame = simsynth::Unpack(message);
    if (simsynth::IsFrame(message) && !frame.payload.empty())
      return "slot " + std::to_string(frame.info.slot) + " id " + std::to_string(frame.payload[0]);
  } catch (const simsynth::DecodeError&) {
  }
  return "message";
}

std::string Hex(const MidiBytes& bytes, size_t most) {
  std::string text;
  char byte[4];
  for (size_t i = 0; i < bytes.size() && i < most; ++i) {
    std::snprintf(byte, sizeof byte, "%02x ", bytes[i]);
    text += byte;
  }
  if (bytes.size() > most) text += "... ";
  return text;
}

std::string Milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

MidiDump ParseMidiDump(const std::string& text) {
  static const std::regex kRecord("^([0-9]+\\.[0-9]+) (writing|read|sending) ([0-9]+) bytes");
  MidiDump dump;
  MessageJoiner written(dump.written), read(dump.read);
  MessageJoiner* into = nullptr;  // nullptr: the record's bytes are passed over
  double timeMS = 0;
  long owed = 0;  // bytes of the current record still to come
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch record;
    if (std::regex_search(line, record, kRecord)) {
      timeMS = std::stod(record[1]);
      into = record[2] == "writing" ? &written : record[2] == "read" ? &read : nullptr;
      owed = std::stol(record[3]);
      continue;
    }
    // A line of bytes; any other line (a trace line) may stand between.
    if (owed <= 0 || line.rfind("0x", 0) != 0) continue;
    std::istringstream bytes(line);
    for (std::string word; owed > 0 && bytes >> word;) {
      unsigned value = 0;
      if (std::sscanf(word.c_str(), "0x%2x", &value) != 1) break;
      --owed;
      if (into != nullptr) into->Add(static_cast<unsigned char>(value), timeMS);
    }
  }
  return dump;
}

std::vector<RoundTrip> TraceRoundTrips(const MidiDump& editor, const MidiDump& synth, double fromMS, double toMS) {
  const std::vector<int> reached = MatchArrivals(editor.written, synth.read);
  const std::vector<int> answerArrived = MatchArrivals(synth.written, editor.read);
  std::vector<RoundTrip> trips;
  for (size_t i = 0; i < editor.written.size(); ++i) {
    const DumpedMessage& request = editor.written[i];
    if (request.timeMS < fromMS || request.timeMS >= toMS || !IsRequest(request.bytes)) continue;
    RoundTrip trip;
    trip.request = request;
    if (reached[i] >= 0) {
      const auto k = static_cast<size_t>(reached[i]);
      trip.reachedMS = synth.read[k].timeMS;
      // It answers a message before it reads the next one.
      const double nextRead = k + 1 < synth.read.size() ? synth.read[k + 1].timeMS : 1e300;
      for (size_t a = 0; a < synth.written.size(); ++a) {
        const DumpedMessage& sent = synth.written[a];
        if (sent.timeMS < *trip.reachedMS || sent.timeMS >= nextRead) continue;
        trip.answers.push_back(sent);
        if (answerArrived[a] < 0) continue;
        ++trip.answersArrived;
        const double at = editor.read[static_cast<size_t>(answerArrived[a])].timeMS;
        trip.arrivedMS = std::max(trip.arrivedMS.value_or(at), at);
      }
    }
    trips.push_back(std::move(trip));
  }
  return trips;
}

std::string DescribeUnanswered(const std::vector<RoundTrip>& trips, size_t most) {
  std::vector<const RoundTrip*> unanswered;
  for (const RoundTrip& trip : trips)
    if (!trip.Answered()) unanswered.push_back(&trip);
  if (unanswered.empty()) return "every request was answered\n";
  std::string text;
  if (unanswered.size() > most) {
    text += std::to_string(unanswered.size() - most) + " earlier unanswered requests left out\n";
    unanswered.erase(unanswered.begin(), unanswered.end() - static_cast<std::ptrdiff_t>(most));
  }
  for (const RoundTrip* trip : unanswered) {
    const double sent = trip->request.timeMS;
    text += "request " + KindOf(trip->request.bytes) + " (" + Hex(trip->request.bytes, 12) + ") written at " +
            Milliseconds(sent) + " ms: ";
    if (!trip->reachedMS) {
      text += "did not reach the synthesizer\n";
      continue;
    }
    text += "reached the synthesizer " + Milliseconds(*trip->reachedMS - sent) + " ms later; ";
    if (trip->answers.empty()) {
      text += "it sent no answer\n";
      continue;
    }
    text += "its answer (" + std::to_string(trip->answers.size()) + " message" +
            (trip->answers.size() == 1 ? "" : "s") + ") left it " +
            Milliseconds(trip->answers.back().timeMS - sent) + " ms after the request; ";
    if (trip->answersArrived == 0)
      text += "none reached the editor\n";
    else
      text += std::to_string(trip->answersArrived) + " reached the editor, the last " +
              Milliseconds(*trip->arrivedMS - sent) + " ms after the request\n";
  }
  return text;
}

}  // namespace testsupport
