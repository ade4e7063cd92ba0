/*
 * Carries MIDI events from the receiving thread to the main thread, keeps the lists of known and
 * open ports, and tests a cable loop. A back end fills the registries with entries, and an entry's
 * Create opens a port. An open input attaches itself to its parser and joins a static list,
 * through which the main thread drives the inputs so that queued data reaches the safe handlers.
 * The parser has to outlive its input, whose destructor detaches from it. The self-test follows
 * this whole path, from registry lookup to counting what came back.
 */
#include "MoreAPI/MIDIPort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

// ---------------------------------------------------------------- FIFO

CMIDIEventWriteFIFO::CMIDIEventWriteFIFO(uint32_t count) : fCount(count) {
  // Zero needs its own check because 0 & (0 - 1) is 0 and would pass as a power of two. A bad
  // count falls back to 256 slots, since the index masks below work with powers of two alone.
  if (fCount == 0 || (fCount & (fCount - 1)) != 0) {
    _Assert("MIDIPort", __LINE__);
    fCount = 256;
  }
  fBuffer = std::make_unique<CMIDIEvent[]>(fCount);
}

// Both indexes count up freely and wrap at 2^32, which a power-of-two count divides, so the mask
// and the difference stay right across the wrap. With 256 slots, write 260 and read 4 differ by
// 256, so the event is dropped; at write 259 it goes into slot 3.
void CMIDIEventWriteFIFO::PutEvent(const CMIDIEvent& event) {
  // The writer may see a read index that is too old, never one that is
  // too new, so it can only underestimate the free room.
  if (fIndexMutex.TryAllocate()) {
    // Acquire pairs with the reader's release store: a slot counted as free here has already been
    // copied out. If the lock is busy the older copy stays in use, which can drop an event
    // although room has just appeared.
    fSafeReadIndex = fReadIndex.load(std::memory_order_acquire);
    fIndexMutex.Release();
  }
  const uint32_t write = fWriteIndex.load(std::memory_order_relaxed);
  if (write - fSafeReadIndex >= fCount) return;  // full: dropped
  fBuffer[write & (fCount - 1)] = event;
  // Published after the slot is filled, so a reader that sees the new index also sees the complete
  // event.
  fWriteIndex.store(write + 1, std::memory_order_release);
}

// False means either an empty queue or a lock held by the writer at that moment, so it doesn't
// prove that the queue is empty. Events left behind stay in order for a later call.
bool CMIDIEventWriteFIFO::GetEvent(CMIDIEvent& event) {
  if (!fIndexMutex.TryAllocate()) return false;  // try again next idle
  bool taken = false;
  const uint32_t read = fReadIndex.load(std::memory_order_relaxed);
  if (read != fWriteIndex.load(std::memory_order_acquire)) {
    // The event is copied before the read index moves on; the other way round, the writer could
    // overwrite the slot during the copy.
    event = fBuffer[read & (fCount - 1)];
    fReadIndex.store(read + 1, std::memory_order_release);
    taken = true;
  }
  fIndexMutex.Release();
  return taken;
}

// -------------------------------------------------------------- parser

CMIDIInputParser::~CMIDIInputParser() {
  // A parser that is still attached here would leave its input holding a pointer to a destroyed
  // object.
  if (fAttachedMIDIInput != nullptr) _Assert("MIDIPort", __LINE__);
}

// The defaults ignore what they get, so a subclass overrides just the handlers it needs.
void CMIDIInputParser::SafeHandleMessage(CMIDIInput*, const CMIDIEvent&) {}
void CMIDIInputParser::SafeHandleSysex(CMIDIInput*, int32_t, const unsigned char*, int32_t) {}
void CMIDIInputParser::InterruptHandleMessage(CMIDIInput*, const CMIDIEvent&) {}
void CMIDIInputParser::InterruptHandleSysex(CMIDIInput*, int32_t, const unsigned char*, int32_t) {}
void CMIDIInputParser::SafeHandleReceiveError(CMIDIInput*) {}

// A parser serves one input at a time; attaching a second without detaching the first trips the
// assertion.
void CMIDIInputParser::AttachMIDIInput(CMIDIInput* input) {
  if (fAttachedMIDIInput != nullptr) _Assert("MIDIPort", __LINE__);
  fAttachedMIDIInput = input;
}

void CMIDIInputParser::DetachMIDIInput() {
  if (fAttachedMIDIInput == nullptr) _Assert("MIDIPort", __LINE__);
  fAttachedMIDIInput = nullptr;
}

// ---------------------------------------------------------- registered

void CRegisteredMIDIPort::SetNames(const char* name, const char* osAPI) {
  // snprintf cuts to the array size and always terminates the text: 33 bytes hold 32 characters. A
  // null pointer becomes an empty name.
  std::snprintf(fName, sizeof fName, "%s", name ? name : "");
  std::snprintf(fOSAPI, sizeof fOSAPI, "%s", osAPI ? osAPI : "");
}

bool CRegisteredMIDIPort::IsEqualPort(const CRegisteredMIDIPort& other) const {
  return std::strcmp(fName, other.fName) == 0 && std::strcmp(fOSAPI, other.fOSAPI) == 0;
}

CRegisteredMIDIInput::~CRegisteredMIDIInput() = default;
CRegisteredMIDIOutput::~CRegisteredMIDIOutput() = default;

// --------------------------------------------------------- input/output

std::vector<CMIDIInput*> CMIDIInput::gOpenInputList;

CMIDIInput::CMIDIInput(CRegisteredMIDIInput* registered, CMIDIInputParser* parser)
    : fParser(parser), fRegistered(registered) {
  if (fParser == nullptr) {
    _Assert("MIDIPort", __LINE__);
  } else {
    fParser->AttachMIDIInput(this);
  }
  gOpenInputList.push_back(this);
}

// Leaves the list first, so that driving the inputs no longer finds this one, then frees the
// parser for another input.
CMIDIInput::~CMIDIInput() {
  gOpenInputList.erase(std::remove(gOpenInputList.begin(), gOpenInputList.end(), this), gOpenInputList.end());
  if (fParser != nullptr) fParser->DetachMIDIInput();
}

void CMIDIInput::DriveWithoutApplicationRunning() {}

void CMIDIInput::DriveAllWithoutApplicationRunning() {
  // A copy: driving may open or close inputs.
  const std::vector<CMIDIInput*> inputs = gOpenInputList;
  for (CMIDIInput* input : inputs) input->DriveWithoutApplicationRunning();
}

CMIDIOutput::~CMIDIOutput() = default;

// ----------------------------------------------------------- registries

template <typename TRegistered>
TRegistered* CMIDIRegistry<TRegistered>::GetRegistered(uint16_t index) const {
  if (index >= fList.size()) {
    _Assert("MIDIPort", __LINE__);
    return nullptr;
  }
  return fList[index].get();
}

template <typename TRegistered>
void CMIDIRegistry<TRegistered>::Register(TRegistered* entry) {
  if (entry == nullptr) {
    _Assert("MIDIPort", __LINE__);
    return;
  }
  // The list takes ownership, so the entry must come from new and the caller must not delete it.
  fList.emplace_back(entry);
}

// Compares with the stored name, which SetNames may have cut, so a longer full name finds nothing.
// With duplicate names the earliest registered wins, and index is left untouched on failure.
template <typename TRegistered>
bool CMIDIRegistry<TRegistered>::GetIndexFromName(const char* name, uint16_t& index) const {
  if (name == nullptr) return false;
  for (size_t i = 0; i < fList.size(); ++i) {
    if (std::strcmp(fList[i]->GetName(), name) == 0) {
      index = static_cast<uint16_t>(i);
      return true;
    }
  }
  return false;
}

// The member templates are defined in this source file and the header declares these instances
// extern, so a registry of another entry type needs its own line here to link.
template class CMIDIRegistry<CRegisteredMIDIInput>;
template class CMIDIRegistry<CRegisteredMIDIOutput>;

CMIDIInputRegistry* CMIDIInputRegistry::gRegistry = nullptr;
CMIDIOutputRegistry* CMIDIOutputRegistry::gRegistry = nullptr;

CMIDIInputRegistry::CMIDIInputRegistry() {
  // The first registry keeps the role; a later one doesn't displace it.
  if (gRegistry == nullptr) gRegistry = this;
}
CMIDIInputRegistry::~CMIDIInputRegistry() {
  // Destroying a secondary registry must not clear the pointer to the one in use.
  if (gRegistry == this) gRegistry = nullptr;
}
CMIDIOutputRegistry::CMIDIOutputRegistry() {
  if (gRegistry == nullptr) gRegistry = this;
}
CMIDIOutputRegistry::~CMIDIOutputRegistry() {
  if (gRegistry == this) gRegistry = nullptr;
}

// ----------------------------------------------------- message lengths

// As the MIDI standard gives them: channel messages 3 bytes except program
// change and channel pressure (2); system common by kind; real-time 1.
const unsigned char gStatusByteToMessageSizeArray[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x00
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x10
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x20
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x30
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x40
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x50
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x60
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x70
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 0x80
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 0x90
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 0xA0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 0xB0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 0xC0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 0xD0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 0xE0
    0, 2, 3, 2, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1,  // 0xF0
};

// ------------------------------------------------------------ self-test

namespace {

// A linear congruential step in which unsigned overflow wraps by design, so equal seeds give equal
// messages. From seed 1 it yields 1103947680, whose bits from 16 up, masked to 7 bits, give a
// first data byte of 76.
uint32_t GetRandom(uint32_t& seed) {
  seed = seed * 196314165u + 907633515u;
  return seed;
}

// One test message: 0xF0, its number in two 7-bit bytes, pseudo-random
// 7-bit bytes, 0xF7.
class CTestSysex {
 public:
  // Size must be at least 4, or the end byte overwrites the number. Number 200 is stored as 1 and
  // 72.
  CTestSysex(uint32_t number, int32_t size, uint32_t& seed) : fBytes(static_cast<size_t>(size)) {
    fBytes[0] = 0xF0;
    fBytes[1] = static_cast<unsigned char>((number >> 7) & 0x7F);
    fBytes[2] = static_cast<unsigned char>(number & 0x7F);
    for (int32_t i = 3; i < size - 1; ++i) fBytes[static_cast<size_t>(i)] = (GetRandom(seed) >> 16) & 0x7F;
    fBytes[static_cast<size_t>(size - 1)] = 0xF7;
  }
  const std::vector<unsigned char>& Bytes() const { return fBytes; }

 private:
  std::vector<unsigned char> fBytes;
};

class CUnitTestParser : public CMIDIInputParser {
 public:
  CUnitTestParser() {
    EnableSafeHandleMessage(true);
    EnableSafeHandleSysex(true);
    EnableInterruptHandleMessage(true);
    EnableInterruptHandleSysex(true);
  }
  void SafeHandleMessage(CMIDIInput*, const CMIDIEvent&) override { ++fShortMessages; }
  void SafeHandleSysex(CMIDIInput*, int32_t time, const unsigned char* sysex, int32_t size) override {
    std::string hex;
    // Traces at most 40 bytes, which keeps the line short for long messages.
    for (int32_t i = 0; i < size && i < 40; ++i) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02x", sysex[i]);
      hex += byte;
    }
    _Trace("CUnitTestParser::SafeHandleSysex(time=%ld,size=%ld,sysex=%s)", static_cast<long>(time),
           static_cast<long>(size), hex.c_str());
    // Counts end bytes rather than calls, so a message delivered in several pieces still counts
    // once.
    if (size > 0 && sysex[size - 1] == 0xF7) ++fSysexEnds;
  }
  int fShortMessages = 0;
  int fSysexEnds = 0;
};

template <typename TRegistry>
void TraceDevices(const char* heading, TRegistry* registry) {
  _Trace("%s", heading);
  _Trace("-----");
  if (registry == nullptr) return;
  for (uint16_t i = 0; i < registry->Count(); ++i)
    _Trace("   %s %s:", registry->GetRegistered(i)->GetOSAPI(), registry->GetRegistered(i)->GetName());
}

}  // namespace

void UnitTestMIDI(int32_t waitMS) {
  _Trace(">> MIDI Unit Test");
  TraceDevices("MIDI Outputs:", CMIDIOutputRegistry::gRegistry);
  TraceDevices("MIDI Inputs:", CMIDIInputRegistry::gRegistry);
  if (CMIDIInputRegistry::gRegistry == nullptr || CMIDIOutputRegistry::gRegistry == nullptr ||
      CMIDIInputRegistry::gRegistry->Count() == 0 || CMIDIOutputRegistry::gRegistry->Count() == 0) {
    _Assert("MIDIPort", __LINE__);
    return;
  }

  _Trace("Easy MIDI loop test - conntect a cable between MIDI in and out=================");
  _Trace("Takes 10 seconds");
  // Declared before the input, so it is destroyed after it on the early return as well.
  CUnitTestParser parser;
  std::unique_ptr<CMIDIInput> input(CMIDIInputRegistry::gRegistry->GetRegistered(0)->Create(&parser));
  std::unique_ptr<CMIDIOutput> output(CMIDIOutputRegistry::gRegistry->GetRegistered(0)->Create());
  if (!input || !output) {
    _Assert("MIDIPort", __LINE__);
    return;
  }
  output->OutputSync(0x90, 60, 100);
  output->OutputSync(0x80, 60, 0);
  output->OutputSync(0xB0, 7, 100);
  output->OutputSync(0xB0, 10, 64);
  uint32_t seed = 1;
  for (uint32_t n = 0; n < 3; ++n) {
    CTestSysex message(n, 11, seed);
    output->OutputSync(message.Bytes().data(), static_cast<int32_t>(message.Bytes().size()));
  }

  _Trace("Waiting 5 secs for all messages to go through...");
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMS);
  // The safe handlers run when the inputs are driven, so a plain sleep would leave the counts at
  // zero.
  while (std::chrono::steady_clock::now() < end) {
    CMIDIInput::DriveAllWithoutApplicationRunning();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Picks up what arrived during the last sleep.
  CMIDIInput::DriveAllWithoutApplicationRunning();
  // The counts must match exactly what was sent, three system-exclusive and four short messages,
  // so other traffic on this input also fails the test.
  if (parser.fSysexEnds != 3) _Assert("MIDIPort", __LINE__);
  if (parser.fShortMessages != 4) _Assert("MIDIPort", __LINE__);
  output.reset();
  input.reset();
  _Trace(">>> End MIDI Unit Test");
}

}  // namespace NSRavlin
