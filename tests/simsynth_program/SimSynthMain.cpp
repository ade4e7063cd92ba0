// quorvex-simsynth: the simulated synthesizer on MIDI ports of its own, for
// trying the editor without an instrument and for tests over a real MIDI
// server. Its ports are "<name> In:midi" (the editor sends there) and
// "<name> Out:midi" (the editor reads there): two clients, as JACK numbers
// a repeated client name.
//
//   quorvex-simsynth [--model keyboard|rack|small] [--api alsa|jack]   (default: ALSA, else JACK)
//                    [--name NAME] [--version HIGH.LOW] [--serial G.H.L]
//                    [--update-mode] [--old-answer] [--seed N]
//                    [--fault KIND[,nth=N][,id=N][,p=P][,times=N][,delay=MS][,code=C]]...
//                    [--state-file PATH] [--control-file PATH] [--slot-patches] [--fill-bank B]...
//
// Once its ports are open it prints "ready NAME" on standard output. It runs
// until SIGINT or SIGTERM. With --state-file, SIGUSR1 makes it write its
// slots' patches and its flash to PATH (whole: written aside, then renamed),
// so a test in another process can look at what the synthesizer holds,
// and the notes played on it.
//
// With PrintMidi set (a non-zero number, as for the editor) it dumps each
// message it reads and sends on standard error, in the editor's dump
// format and on the same clock, so the two dumps can be set side by side.
//
// With --control-file, SIGUSR2 makes it read PATH and do what each line
// says on its front panel, then remove PATH (the sign it is done):
//   param SLOT CONTEXT MODULE PARAM VALUE
//   module SLOT AREA ID TYPE X Y NAME
//   cable SLOT AREA COLOR FROM-MODULE FROM-CONNECTOR OUTPUT(0|1) TO-MODULE TO-CONNECTOR
//   fault KIND[,...]   (as --fault, from now on: "fault no-answer" and it
//                       answers nothing more, its ports and MIDI still running)
// --slot-patches puts a small patch in each slot: "Slot A" … in the voice
// area a constant (id 1, level 40 + slot) cabled to an amplifier (id 2).
// --fill-bank B (0-based, may be repeated) fills all 99 places of flash
// bank B with such small patches, each its own: "Fill B-PP" (PP 01..99),
// the constant's level PP and its column PP % 8; the state dump then shows
// their contents too, as "flash-patch B P ..." lines (see WriteState).

#include <RtMidi.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "MoreAPI/MIDIBackend.h"
#include "MoreAPI/MIDIService.h"
#include "portable/Modules/ModuleFactory.h"
#include "support/SimSynth.h"
#include "support/SimSynthEditorTypes.h"

// The framework's maker name, which every program defines (extern: without
// the framework's header a const array would stay local to this file, and
// the framework would see its empty stand-in).
extern const char gRavlinCompanyName[] = "Brelin";

namespace {

using namespace simsynth;

std::atomic<bool> gStop{false};
std::atomic<bool> gDumpState{false};
std::atomic<bool> gControl{false};

void OnSignal(int) { gStop = true; }
void OnDumpSignal(int) { gDumpState = true; }
void OnControlSignal(int) { gControl = true; }

// The module types of the slot patches: a constant and an amplifier.
constexpr unsigned char kConstType = 43, kAmpType = 81;

// A voice-area constant (id 1) at column `x` cabled to an amplifier (id 2).
std::vector<Bytes> SmallPatch(const SimSynth& synth, unsigned char level, unsigned char x, const std::string& tag) {
  return {Encode(ModuleDump{1, {{kConstType, 1, x, 0}, {kAmpType, 2, 0, 2}}}),
          Encode(ParamDump{1, {{1, ParamEntry{kConstType, {level, 0}}}, {2, ParamEntry{kAmpType, {64}}}}},
                 synth.Types()),
          Encode(NameDump{1, {{1, "Level " + tag}, {2, "Gain " + tag}}}),
          Encode(CableDump{1, {Cable{1, 1, 0, true, 2, 0}}})};
}

void PutSlotPatches(SimSynth& synth) {
  for (int slot = 0; slot < synth.State().SlotCount(); ++slot) {
    const std::string letter(1, static_cast<char>('A' + slot));
    synth.SetSlotPatch(slot, "Slot " + letter, SmallPatch(synth, static_cast<unsigned char>(40 + slot), 0, letter));
  }
}

void FillBank(SimSynth& synth, int bank) {
  for (int program = 0; program < kProgramsPerBank; ++program) {
    const std::string tag = (program + 1 < 10 ? "0" : "") + std::to_string(program + 1);
    synth.SetFlashPatch(bank, program, "Fill " + std::to_string(bank) + "-" + tag,
                        SmallPatch(synth, static_cast<unsigned char>(program + 1),
                                   static_cast<unsigned char>((program + 1) % 8), tag));
  }
}

bool ParseFault(const std::string& text, FaultInjector& faults);

// One front-panel command a line (see the head of this file); false for a
// line it cannot read.
bool RunControlLine(SimSynth& synth, const std::string& line) {
  std::stringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "fault") {
    std::string text;
    in >> text;
    return ParseFault(text, synth.Faults());
  }
  auto number = [&](unsigned max, unsigned& value) { return static_cast<bool>(in >> value) && value <= max; };
  unsigned slot = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
  if (!number(static_cast<unsigned>(synth.State().SlotCount() - 1), slot)) return false;
  auto u8 = [](unsigned v) { return static_cast<unsigned char>(v); };
  if (verb == "param") {
    if (!number(3, a) || !number(127, b) || !number(127, c) || !number(127, d)) return false;
    synth.FrontPanelParamChange(static_cast<int>(slot), u8(a), u8(b), u8(c), u8(d));
    return true;
  }
  if (verb == "module") {
    std::string name;
    if (!number(1, a) || !number(127, b) || !number(127, c) || !number(127, d) || !number(127, e)) return false;
    in >> std::ws;
    std::getline(in, name);
    synth.FrontPanelModuleNew(static_cast<int>(slot), u8(a), ModuleEntry{u8(c), u8(b), u8(d), u8(e)}, name);
    return true;
  }
  if (verb == "cable") {
    if (!number(1, a) || !number(7, b) || !number(127, c) || !number(127, d) || !number(1, e) || !number(127, f) ||
        !number(127, g))
      return false;
    synth.FrontPanelCableConnect(static_cast<int>(slot), u8(a), Cable{u8(b), u8(c), u8(d), e != 0, u8(f), u8(g)});
    return true;
  }
  return false;
}

void RunControlFile(SimSynth& synth, const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && !RunControlLine(synth, line))
      std::fprintf(stderr, "quorvex-simsynth: bad control line: %s\n", line.c_str());
  in.close();
  std::remove(path.c_str());
}

std::string Hex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// A patch's modules, parameters and cables (and with `names` its module
// names), one a line after `prefix`: "module A ID TYPE X Y",
// "param A ID V,V,...", "cable A COLOR FM FC OUT TM TC", "mname A ID NAME".
void WritePatch(std::ostream& out, const std::string& prefix, const PatchContent& patch, const ModuleTypes& types,
                bool names) {
  auto stored = [&](unsigned char m, unsigned char area, auto decode) {
    const Bytes* body = patch.Find(m, area);
    return body != nullptr ? decode(*body) : decltype(decode(Bytes{})){};
  };
  for (unsigned char area = 0; area < 2; ++area) {
    const unsigned a = area;
    for (const ModuleEntry& m : stored(id::kModuleDump, area, DecodeModuleDump).modules)
      out << prefix << " module " << a << ' ' << unsigned(m.id) << ' ' << unsigned(m.type) << ' ' << unsigned(m.x)
          << ' ' << unsigned(m.y) << "\n";
    const auto params = stored(id::kModuleParamDump, area, [&](const Bytes& b) { return DecodeParamDump(b, types); });
    for (const auto& [id, entry] : params.modules) {
      out << prefix << " param " << a << ' ' << unsigned(id) << ' ';
      for (size_t i = 0; i < entry.values.size(); ++i) out << (i ? "," : "") << unsigned(entry.values[i]);
      out << "\n";
    }
    for (const Cable& c : stored(id::kCableDump, area, DecodeCableDump).cables)
      out << prefix << " cable " << a << ' ' << unsigned(c.color) << ' ' << unsigned(c.fromModule) << ' '
          << unsigned(c.fromConnector) << ' ' << (c.fromOutput ? 1 : 0) << ' ' << unsigned(c.toModule) << ' '
          << unsigned(c.toConnector) << "\n";
    if (names)
      for (const auto& [id, name] : stored(id::kModuleNameDump, area, DecodeNameDump).names)
        out << prefix << " mname " << a << ' ' << unsigned(id) << ' ' << name << "\n";
  }
}

// One fact a line: "slot S name N", "slot S module A ID TYPE X Y",
// "slot S param A ID V,V,...", "slot S cable A COLOR FM FC OUT TM TC",
// "slot S body HEX", "flash B P NAME" and after it that place's contents as
// "flash-patch B P ..." lines (module, param, cable, mname), and each note
// played in order: "note S on|off N"; the molecules the editor sent,
// counted by slot and message id: "received S ID N" (a slot read shows
// as its requests: modules 75, cables 83, parameters 76, names 78 ...); last,
// "version-requests N", the handshakes asked.
void WriteState(const SimSynth& synth, const std::string& path) {
  const std::string aside = path + ".new";
  {
    std::ofstream out(aside, std::ios::trunc);
    const SynthState& state = synth.State();
    for (int slot = 0; slot < state.SlotCount(); ++slot) {
      out << "slot " << slot << " name " << synth.SlotPatchName(slot) << "\n";
      WritePatch(out, "slot " + std::to_string(slot), synth.SlotPatch(slot), synth.Types(), false);
      for (const Bytes& body : synth.SlotPatch(slot).Bodies()) out << "slot " << slot << " body " << Hex(body) << "\n";
    }
    for (int bank = 0; bank < state.BankCount(); ++bank)
      for (int program = 0; program < kProgramsPerBank; ++program) {
        const FlashEntry& entry = synth.Flash(bank, program);
        if (!entry.used) continue;
        out << "flash " << bank << ' ' << program << ' ' << entry.name << "\n";
        WritePatch(out, "flash-patch " + std::to_string(bank) + ' ' + std::to_string(program), entry.patch,
                   synth.Types(), true);
      }
    for (const LoggedMessage& message : synth.Log())
      for (const Bytes& body : message.bodies)
        if (body.size() >= 3 && body[0] == id::kPlayNote)
          out << "note " << unsigned(message.info.slot) << (body[1] == 0 ? " on " : " off ") << unsigned(body[2])
              << "\n";
    std::map<std::pair<unsigned, unsigned>, int> received;
    for (const LoggedMessage& message : synth.Log())
      for (const Bytes& body : message.bodies)
        if (!body.empty()) ++received[{unsigned(message.info.slot), unsigned(body[0])}];
    for (const auto& [key, count] : received)
      out << "received " << key.first << ' ' << key.second << ' ' << count << "\n";
    int versionRequests = 0;
    for (const LoggedMessage& message : synth.Log()) versionRequests += message.versionRequest ? 1 : 0;
    out << "version-requests " << versionRequests << "\n";
  }
  std::rename(aside.c_str(), path.c_str());
}

// The messages from the MIDI thread to the main loop, each as it came.
class Inbox {
 public:
  static void Callback(double, std::vector<unsigned char>* message, void* user) {
    auto* self = static_cast<Inbox*>(user);
    std::lock_guard<std::mutex> lock(self->fLock);
    self->fMessages.push_back(*message);
    self->fLastReceived = std::chrono::steady_clock::now();
    self->fWake.notify_one();
  }
  // A synthesizer behind a MIDI cable answers no sooner than the bytes
  // take both ways; the editor takes a repeated answer that comes back
  // sooner for a copy the MIDI server handed on twice. Over a JACK server
  // catching up on a late client this program could answer faster than
  // any cable: it waits out the cable's time after the last message came.
  void WaitOutTheCable() {
    std::chrono::steady_clock::time_point earliest;
    {
      std::lock_guard<std::mutex> lock(fLock);
      earliest = fLastReceived + std::chrono::microseconds(NSRavlin::CMIDIService::kCableRoundTripUS);
    }
    std::this_thread::sleep_until(earliest);
  }
  std::deque<Bytes> Wait(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(fLock);
    fWake.wait_for(lock, limit, [&] { return !fMessages.empty(); });
    std::deque<Bytes> taken;
    taken.swap(fMessages);
    return taken;
  }

 private:
  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<Bytes> fMessages;
  std::chrono::steady_clock::time_point fLastReceived{};
};

constexpr const char kUsage[] =
    "usage: quorvex-simsynth [--model keyboard|rack|small] [--api alsa|jack] [--name NAME]\n"
    "       [--version HIGH.LOW] [--serial G.H.L] [--update-mode] [--old-answer] [--seed N]\n"
    "       [--fault KIND[,nth=N][,id=N][,p=P][,times=N][,delay=MS][,code=C]]... [--state-file PATH]\n"
    "       [--control-file PATH] [--slot-patches] [--fill-bank B]...\n";

// What --help shows: the options, and how to try the editor with it.
constexpr const char kHelp[] =
    "\n"
    "A simulated synthesizer (the rack model by default) on MIDI ports of its own,\n"
    "\"NAME In\" (the editor sends there) and \"NAME Out\" (the editor reads there),\n"
    "on the ALSA sequencer, else on a JACK server. It prints \"ready NAME\" once its\n"
    "ports are open and runs until interrupted (Ctrl+C).\n"
    "\n"
    "  --model MODEL        keyboard, rack or small (one slot)\n"
    "  --api API            alsa or jack (default: ALSA when it opens, else JACK)\n"
    "  --name NAME          the name its ports carry\n"
    "  --version HIGH.LOW   the software version it answers with\n"
    "  --serial G.H.L       its serial number\n"
    "  --update-mode        answers as a synthesizer in update mode\n"
    "  --old-answer         answers with the older, shorter version message\n"
    "  --slot-patches       a small patch in each slot\n"
    "  --fill-bank B        fills flash bank B (0-based; may be repeated)\n"
    "  --fault KIND[,...]   misbehaves as told (for tests; may be repeated)\n"
    "  --state-file PATH    SIGUSR1 writes its slots and flash to PATH\n"
    "  --control-file PATH  SIGUSR2 does the front-panel commands in PATH\n"
    "  --seed N             seed of its random faults\n"
    "  --help               this text\n"
    "\n"
    "Trying the editor without a synthesizer, on a JACK server with no sound card:\n"
    "  jackd --no-realtime -d dummy &\n"
    "  build/dev/tests/simsynth_program/quorvex-simsynth --slot-patches &\n"
    "  make run    # then Setup > MIDI setup...: port 1 on its Out and In, Enabled\n";

int Usage(const char* why) {
  std::fprintf(stderr, "quorvex-simsynth: %s\n%s", why, kUsage);
  return 2;
}

bool ParseFault(const std::string& text, FaultInjector& faults) {
  static const std::map<std::string, Fault> kKinds = {
      {"no-answer", Fault::kNoAnswer},
      {"late", Fault::kLate},
      {"duplicate", Fault::kDuplicate},
      {"echo", Fault::kEcho},
      {"bad-checksum", Fault::kBadChecksum},
      {"missing-checksum", Fault::kMissingChecksum},
      {"cut", Fault::kCutMessage},
      {"split", Fault::kSplitMessage},
      {"error", Fault::kErrorAnswer},
      {"unknown-id", Fault::kUnknownId},
      {"no-complete", Fault::kNoAnswerComplete},
      {"ack-only", Fault::kAckWithoutData},
      {"wrong-session", Fault::kWrongSession},
      {"slot-beyond", Fault::kSlotBeyondModel},
      {"out-of-order", Fault::kOutOfOrder},
      {"ports-gone", Fault::kPortsGone},
  };
  std::stringstream in(text);
  std::string part;
  std::getline(in, part, ',');
  auto kind = kKinds.find(part);
  if (kind == kKinds.end()) return false;
  FaultRule& rule = faults.Add(kind->second);
  while (std::getline(in, part, ',')) {
    const size_t eq = part.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = part.substr(0, eq);
    char* end = nullptr;
    const double value = std::strtod(part.c_str() + eq + 1, &end);
    if (end == part.c_str() + eq + 1 || *end != 0 || value < 0) return false;
    if (key == "nth")
      rule.OnNth(static_cast<uint32_t>(value));
    else if (key == "id")
      rule.ForId(static_cast<int>(value));
    else if (key == "p")
      rule.Probability(value);
    else if (key == "times")
      rule.Times(static_cast<int>(value));
    else if (key == "delay")
      rule.Delay(static_cast<uint32_t>(value));
    else if (key == "code")
      rule.Code(static_cast<unsigned char>(value));
    else
      return false;
  }
  return true;
}

bool ParseBytes(const std::string& text, std::vector<unsigned>& out, size_t count) {
  std::stringstream in(text);
  std::string part;
  out.clear();
  while (std::getline(in, part, '.')) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(part.c_str(), &end, 10);
    if (part.empty() || *end != 0 || v > 127) return false;
    out.push_back(static_cast<unsigned>(v));
  }
  return out.size() == count;
}

}  // namespace

int main(int argc, char** argv) {
  Model model = Model::kRack;
  std::vector<RtMidi::Api> apis{RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};  // the first that opens
  std::string name;
  uint32_t seed = 1;
  std::vector<std::string> faultTexts;
  std::string stateFile;
  std::string controlFile;
  bool slotPatches = false;
  std::vector<int> fillBanks;
  std::vector<unsigned> version, serial;
  bool updateMode = false, oldAnswer = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* value = nullptr;
    if (arg == "--help" || arg == "-h") {
      std::printf("%s%s", kUsage, kHelp);
      return 0;
    } else if (arg == "--update-mode") {
      updateMode = true;
    } else if (arg == "--old-answer") {
      oldAnswer = true;
    } else if (arg == "--slot-patches") {
      slotPatches = true;
    } else if ((value = next()) == nullptr) {
      return Usage(("missing value after " + arg).c_str());
    } else if (arg == "--model") {
      const std::string v = value;
      if (v == "keyboard")
        model = Model::kKeyboard;
      else if (v == "rack")
        model = Model::kRack;
      else if (v == "small")
        model = Model::kSmall;
      else
        return Usage("unknown model");
    } else if (arg == "--api") {
      const std::string v = value;
      if (v == "alsa")
        apis = {RtMidi::LINUX_ALSA};
      else if (v == "jack")
        apis = {RtMidi::UNIX_JACK};
      else
        return Usage("unknown api");
    } else if (arg == "--name") {
      name = value;
    } else if (arg == "--seed") {
      seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    } else if (arg == "--state-file") {
      stateFile = value;
    } else if (arg == "--control-file") {
      controlFile = value;
    } else if (arg == "--fill-bank") {
      char* end = nullptr;
      const long bank = std::strtol(value, &end, 10);
      if (*value == 0 || *end != 0 || bank < 0) return Usage("--fill-bank wants a bank");
      fillBanks.push_back(static_cast<int>(bank));
    } else if (arg == "--fault") {
      faultTexts.push_back(value);
    } else if (arg == "--version") {
      if (!ParseBytes(value, version, 2)) return Usage("--version wants HIGH.LOW");
    } else if (arg == "--serial") {
      if (!ParseBytes(value, serial, 3)) return Usage("--serial wants G.H.L");
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (name.empty()) name = model == Model::kKeyboard ? "Quorvex" : model == Model::kRack ? "Quorvex Rack" : "Pinnet";

  SimSynth synth(model, seed);
  // Every type the editor can create, with the parameter ranges of its own
  // type tables: a module dropped from any palette tab is taken.
  synth.Types() = TypesOf(CModuleFactory());
  if (slotPatches) PutSlotPatches(synth);
  for (int bank : fillBanks) {
    if (bank >= synth.State().BankCount()) return Usage("--fill-bank: no such bank on this model");
    FillBank(synth, bank);
  }
  for (const std::string& text : faultTexts)
    if (!ParseFault(text, synth.Faults())) return Usage(("bad fault " + text).c_str());
  if (!version.empty()) synth.SetVersion(version[0], version[1]);
  if (!serial.empty()) synth.SetSerial(serial[0], serial[1], serial[2]);
  synth.SetUpdateMode(updateMode);
  synth.SetOldVersionAnswer(oldAnswer);

  Inbox inbox;
  std::unique_ptr<RtMidiIn> in;
  std::unique_ptr<RtMidiOut> out;
  std::string failure;
  for (RtMidi::Api api : apis) {
    try {
      in = std::make_unique<RtMidiIn>(api, name + " In");
      in->ignoreTypes(false, true, true);
      in->setCallback(&Inbox::Callback, &inbox);
      in->openVirtualPort("midi");
      out = std::make_unique<RtMidiOut>(api, name + " Out");
      out->openVirtualPort("midi");
      break;
    } catch (const RtMidiError& error) {
      failure += std::string(failure.empty() ? "" : "; ") + error.what();
      in.reset();
      out.reset();
    }
  }
  if (!in || !out) {
    std::fprintf(stderr, "quorvex-simsynth: cannot open MIDI ports: %s\n", failure.c_str());
    return 1;
  }
  // "PrintMidi", as the editor reads it: its traffic in the editor's
  // dump format on standard error.
  const char* printMidi = std::getenv("PrintMidi");
  const bool dump = printMidi != nullptr && std::strtol(printMidi, nullptr, 10) != 0;
  synth.SetSink([&](const Bytes& bytes) {
    if (!out) return;
    inbox.WaitOutTheCable();
    if (dump) NSRavlin::DumpMidi(bytes.data(), static_cast<int32_t>(bytes.size()), "writing %zu bytes", bytes.size());
    try {
      out->sendMessage(bytes.data(), bytes.size());
    } catch (const RtMidiError& error) {
      std::fprintf(stderr, "quorvex-simsynth: send failed: %s\n", error.what());
    }
  });
  synth.SetPortsGoneHandler([&] {
    std::fprintf(stderr, "quorvex-simsynth: ports gone\n");
    in.reset();
    out.reset();
  });

  ::signal(SIGINT, OnSignal);
  ::signal(SIGTERM, OnSignal);
  if (!stateFile.empty()) ::signal(SIGUSR1, OnDumpSignal);
  if (!controlFile.empty()) ::signal(SIGUSR2, OnControlSignal);
  std::printf("ready %s\n", name.c_str());
  std::fflush(stdout);
  while (!gStop) {
    // One message at a time, answered before the next is taken: in the
    // dump, what the synthesizer sends follows what it answers.
    for (const Bytes& bytes : inbox.Wait(std::chrono::milliseconds(5))) {
      if (!in) continue;
      if (dump) NSRavlin::DumpMidi(bytes.data(), static_cast<int32_t>(bytes.size()), "read %zu bytes", bytes.size());
      synth.Receive(bytes);
      synth.Pump();
    }
    synth.Pump();
    if (gControl.exchange(false)) RunControlFile(synth, controlFile);
    if (gDumpState.exchange(false)) WriteState(synth, stateFile);
  }
  return 0;
}
