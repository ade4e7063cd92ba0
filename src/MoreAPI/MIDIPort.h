#pragma once
// The framework's portable MIDI layer: registered devices, parsers, open
// inputs and outputs. A back end (MIDIBackend.h) derives from it.
//
// Two kinds of handlers: interrupt handlers run at once on the thread on
// which the platform delivers MIDI; safe handlers run later on the main
// thread, when the back end drains what it queued for them. A parser
// switches each on or off.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Foundation/ProcessSync.h"

namespace NSRavlin {

class CMIDIInput;
class CMIDIOutput;

// One short MIDI message.
struct CMIDIEvent {
  uint32_t fTimeStamp = 0;
  unsigned char fStatus = 0;
  unsigned char fData1 = 0;
  unsigned char fData2 = 0;
};

// Events from one writer (the MIDI thread) to one reader (the main
// thread). The writer never waits: the lock is only ever tried.
class CMIDIEventWriteFIFO {
 public:
  // `count` must be a power of two.
  explicit CMIDIEventWriteFIFO(uint32_t count);
  CMIDIEventWriteFIFO(const CMIDIEventWriteFIFO&) = delete;
  CMIDIEventWriteFIFO& operator=(const CMIDIEventWriteFIFO&) = delete;

  // Drops the event when the queue looks full.
  void PutEvent(const CMIDIEvent& event);
  // False, leaving `event` untouched, when nothing could be taken now.
  bool GetEvent(CMIDIEvent& event);

 private:
  CUnnamedMutex fIndexMutex;  // guards the copy of fReadIndex; only ever tried
  uint32_t fCount;
  std::unique_ptr<CMIDIEvent[]> fBuffer;
  std::atomic<uint32_t> fWriteIndex{0};  // events written so far
  std::atomic<uint32_t> fReadIndex{0};   // events read so far
  uint32_t fSafeReadIndex = 0;           // the writer's last copy of fReadIndex
};

// Receives what comes in on one input.
class CMIDIInputParser {
 public:
  CMIDIInputParser() = default;
  virtual ~CMIDIInputParser();
  CMIDIInputParser(const CMIDIInputParser&) = delete;
  CMIDIInputParser& operator=(const CMIDIInputParser&) = delete;

  // Main thread.
  virtual void SafeHandleMessage(CMIDIInput* input, const CMIDIEvent& event);
  virtual void SafeHandleSysex(CMIDIInput* input, int32_t time, const unsigned char* sysex, int32_t size);
  // MIDI thread: no lock, no allocation, no exception.
  virtual void InterruptHandleMessage(CMIDIInput* input, const CMIDIEvent& event);
  virtual void InterruptHandleSysex(CMIDIInput* input, int32_t time, const unsigned char* sysex, int32_t size);
  // Main thread: receiving on the MIDI thread failed (an exception was
  // caught there); the parser turns it into its own error state.
  virtual void SafeHandleReceiveError(CMIDIInput* input);

  void EnableSafeHandleMessage(bool enable) { fEnableSafeHandleMessageFlag.store(enable); }
  void EnableSafeHandleSysex(bool enable) { fEnableSafeHandleSysexFlag.store(enable); }
  void EnableInterruptHandleMessage(bool enable) { fEnableInterruptHandleMessageFlag.store(enable); }
  void EnableInterruptHandleSysex(bool enable) { fEnableInterruptHandleSysexFlag.store(enable); }
  bool IsSafeHandleMessageEnabled() const { return fEnableSafeHandleMessageFlag.load(); }
  bool IsSafeHandleSysexEnabled() const { return fEnableSafeHandleSysexFlag.load(); }
  bool IsInterruptHandleMessageEnabled() const { return fEnableInterruptHandleMessageFlag.load(); }
  bool IsInterruptHandleSysexEnabled() const { return fEnableInterruptHandleSysexFlag.load(); }

  // Called only by CMIDIInput.
  void AttachMIDIInput(CMIDIInput* input);
  void DetachMIDIInput();
  CMIDIInput* GetAttachedMIDIInput() const { return fAttachedMIDIInput; }

 private:
  // Read on the MIDI thread, switched on the main thread.
  std::atomic<bool> fEnableSafeHandleMessageFlag{false};
  std::atomic<bool> fEnableSafeHandleSysexFlag{false};
  std::atomic<bool> fEnableInterruptHandleMessageFlag{false};
  std::atomic<bool> fEnableInterruptHandleSysexFlag{false};
  CMIDIInput* fAttachedMIDIInput = nullptr;
};

// One MIDI source or destination the system offers. The name is what
// identifies it: devices are found again by name, as indexes shift when
// devices come and go.
class CRegisteredMIDIPort {
 public:
  static constexpr int kNameLength = 32;

  const char* GetName() const { return fName; }
  const char* GetOSAPI() const { return fOSAPI; }

  char fName[kNameLength + 1] = {};   // at most 32 characters
  char fOSAPI[kNameLength + 1] = {};  // the platform interface providing it

 protected:
  CRegisteredMIDIPort() = default;
  // Both texts are cut to 32 characters.
  void SetNames(const char* name, const char* osAPI);
  bool IsEqualPort(const CRegisteredMIDIPort& other) const;
};

class CRegisteredMIDIInput : public CRegisteredMIDIPort {
 public:
  // Opens the source for `parser`; the caller owns the result.
  virtual CMIDIInput* Create(CMIDIInputParser* parser) = 0;
  virtual ~CRegisteredMIDIInput();
  bool IsEqual(const CRegisteredMIDIInput& other) const { return IsEqualPort(other); }
};

class CRegisteredMIDIOutput : public CRegisteredMIDIPort {
 public:
  // Opens the destination; the caller owns the result.
  virtual CMIDIOutput* Create() = 0;
  virtual ~CRegisteredMIDIOutput();
  bool IsEqual(const CRegisteredMIDIOutput& other) const { return IsEqualPort(other); }
};

// An opened source connected to one parser.
class CMIDIInput {
 public:
  CMIDIInput(CRegisteredMIDIInput* registered, CMIDIInputParser* parser);
  // The back end drains its queues for the safe handlers here.
  virtual void DriveWithoutApplicationRunning();
  virtual ~CMIDIInput();
  CMIDIInput(const CMIDIInput&) = delete;
  CMIDIInput& operator=(const CMIDIInput&) = delete;

  static void DriveAllWithoutApplicationRunning();
  static const std::vector<CMIDIInput*>& GetOpenInputList() { return gOpenInputList; }

  CMIDIInputParser* GetParser() const { return fParser; }
  CRegisteredMIDIInput* GetRegistered() const { return fRegistered; }

 protected:
  CMIDIInputParser* fParser;
  CRegisteredMIDIInput* fRegistered;

 private:
  static std::vector<CMIDIInput*> gOpenInputList;  // main thread only
};

// An opened destination.
class CMIDIOutput {
 public:
  explicit CMIDIOutput(CRegisteredMIDIOutput* registered) : fRegistered(registered) {}
  // Sends the first bytes of a short message, as many as its status needs.
  virtual void OutputSync(unsigned char status, unsigned char data1, unsigned char data2) = 0;
  // Sends one complete message: a system-exclusive message from 0xF0 to
  // 0xF7, or a short message. Returns the back end's result code, 0 when
  // the message was taken.
  virtual int16_t OutputSync(const unsigned char* bytes, int32_t size) = 0;
  virtual bool DebugValidate() { return true; }
  virtual ~CMIDIOutput();
  CMIDIOutput(const CMIDIOutput&) = delete;
  CMIDIOutput& operator=(const CMIDIOutput&) = delete;

  void OutputSync(const CMIDIEvent& event) { OutputSync(event.fStatus, event.fData1, event.fData2); }
  CRegisteredMIDIOutput* GetRegistered() const { return fRegistered; }

 protected:
  CRegisteredMIDIOutput* fRegistered;
};

// The devices of one kind, in the order in which the back end found them.
// The registry owns its entries.
template <typename TRegistered>
class CMIDIRegistry {
 public:
  CMIDIRegistry() = default;
  ~CMIDIRegistry() = default;
  CMIDIRegistry(const CMIDIRegistry&) = delete;
  CMIDIRegistry& operator=(const CMIDIRegistry&) = delete;

  uint16_t Count() const { return static_cast<uint16_t>(fList.size()); }
  TRegistered* GetRegistered(uint16_t index) const;
  void Register(TRegistered* entry);
  // The first entry whose name equals `name` exactly (case counts).
  bool GetIndexFromName(const char* name, uint16_t& index) const;

 private:
  std::vector<std::unique_ptr<TRegistered>> fList;
};

extern template class CMIDIRegistry<CRegisteredMIDIInput>;
extern template class CMIDIRegistry<CRegisteredMIDIOutput>;

// The one registry of each kind: the port manager creates both before the
// back end fills them and deletes them at shutdown. A new registry makes
// itself gRegistry when there is none.
class CMIDIInputRegistry : public CMIDIRegistry<CRegisteredMIDIInput> {
 public:
  CMIDIInputRegistry();
  ~CMIDIInputRegistry();
  static CMIDIInputRegistry* gRegistry;
};

class CMIDIOutputRegistry : public CMIDIRegistry<CRegisteredMIDIOutput> {
 public:
  CMIDIOutputRegistry();
  ~CMIDIOutputRegistry();
  static CMIDIOutputRegistry* gRegistry;
};

// Bytes of a MIDI message by its status byte; 0 for data bytes, 0xF0, 0xF7.
extern const unsigned char gStatusByteToMessageSizeArray[256];

// Self-test over a cable from the first output to the first input: traces
// the devices, then sends short and system-exclusive messages and checks
// that they come back. `waitMS` is how long it lets them travel while it
// drives the open inputs.
void UnitTestMIDI(int32_t waitMS = 5000);

}  // namespace NSRavlin
