/*
 * Carries bytes from the MIDI thread to the main thread in two stages. Fragments go through the
 * linear buffer, which yields one complete message at a time; the kept ones are pushed into the
 * circular buffer, from which the main thread pops them. Drops are only counted on the MIDI thread
 * and reported when the main thread next asks for a message. After Dispose both pointers are null,
 * and the methods answer with nothing or zero.
 */
#include "portable/Port/SysexMIDIInput.h"

#include <cstdio>
#include <string>

#include "Core/Foundation/Debug.h"
#include "portable/Port/SysexCircularBuffer.h"
#include "portable/Port/SysexLinearBuffer.h"

CSysexMIDIInput::CSysexMIDIInput()
    : fCircularBuffer(std::make_unique<CCircularBuffer>()), fLinearBuffer(std::make_unique<CLinearBuffer>()) {}

// Defined here because deleting through the two unique_ptrs needs the complete buffer types, which
// the header only declares.
CSysexMIDIInput::~CSysexMIDIInput() { Dispose(); }

void CSysexMIDIInput::Dispose() {
  fCircularBuffer.reset();
  fLinearBuffer.reset();
}

void CSysexMIDIInput::InterruptAddSysexFragment(const unsigned char* bytes, int32_t size) {
  if (bytes == nullptr || !fLinearBuffer || !fCircularBuffer) return;
  // One fragment can finish several messages, so it is fed in until used up: F0 10 F7 F0 20 is
  // taken as 3 bytes, which complete a message, then 2 that start the next. The assembler consumes
  // at least one byte per call, so the loop ends.
  while (size > 0) {
    const int32_t consumed = fLinearBuffer->AddSysexFragment(size, bytes);
    if (fLinearBuffer->HasCompleteSysex()) {
      const CSysexReference message = fLinearBuffer->GetBuffer();
      if (InterruptKeepSysex(message)) fCircularBuffer->PushCompleteSysex(message);
      // The complete flag stays set until this call; without it the next round would push the same
      // message again.
      fLinearBuffer->DisposeCompleteSysex();
    }
    bytes += consumed;
    size -= consumed;
  }
}

bool CSysexMIDIInput::InterruptKeepSysex(const CSysexReference&) { return true; }

bool CSysexMIDIInput::IsMessageAvailable() {
  ReportInterruptDrops();
  return fCircularBuffer && fCircularBuffer->HasSysex();
}

CRawSysex* CSysexMIDIInput::PopNextCompleteSysex(uint64_t* arrival, uint64_t* arrivedAtUS) {
  // An overrun may begin on the MIDI thread between the caller's check and
  // this call: then there is quietly nothing to pop.
  if (fCircularBuffer && fCircularBuffer->IsOverRun()) return nullptr;
  // An overrun is ruled out above, so an empty ring here means the caller did not check
  // IsMessageAvailable first. A disposed input ends up here too.
  if (!fCircularBuffer || !fCircularBuffer->HasSysex()) {
    _Assert("SysexMIDIInput", __LINE__);
    return nullptr;
  }
  return fCircularBuffer->PopNextCompleteSysex(arrival, arrivedAtUS);
}

uint64_t CSysexMIDIInput::ReceivedSoFar() const { return fCircularBuffer ? fCircularBuffer->ReceivedSoFar() : 0; }

// Empties the ring only. A message still being assembled is kept and can arrive after the flush.
void CSysexMIDIInput::Flush() {
  if (fCircularBuffer) fCircularBuffer->Flush();
}

bool CSysexMIDIInput::IsOverRun() const { return fCircularBuffer && fCircularBuffer->IsOverRun(); }

uint32_t CSysexMIDIInput::GetTooLongCount() const { return fLinearBuffer ? fLinearBuffer->GetTooLongCount() : 0; }

uint32_t CSysexMIDIInput::GetCutShortCount() const { return fLinearBuffer ? fLinearBuffer->GetCutShortCount() : 0; }

uint32_t CSysexMIDIInput::GetOverRunDropCount() const {
  return fCircularBuffer ? fCircularBuffer->GetOverRunDropCount() : 0;
}

void CSysexMIDIInput::ReportInterruptDrops() {
  // A message too long for the assembler is a broken sender or a lost
  // end; the MIDI thread cannot report, so the report comes here, once.
  const uint32_t tooLong = GetTooLongCount();
  // Comparing with the last reported count gives one report per rise, however large: going from 2
  // to 5 between two calls reports once.
  if (tooLong != fReportedTooLong) {
    fReportedTooLong = tooLong;
    _Assert("SysexMIDIInput", __LINE__);
  }
}

void SysexComUnitTest() {
  // Stray bytes, two short messages and the start of a third.
  static const unsigned char kBytes[21] = {0x01, 0x02, 0xF0, 0x10, 0x11, 0x12, 0xF7, 0x03, 0xF0, 0x20, 0x21,
                                           0x22, 0x23, 0xF7, 0x04, 0x05, 0xF0, 0x30, 0x31, 0x32, 0x33};
  CSysexMIDIInput input;
  // The seven fragments cut across the messages: the third, F7 03 F0, ends the first message and
  // starts the second. The last message has no F7, so it never becomes available.
  for (int32_t i = 0; i < 21; i += 3) input.InterruptAddSysexFragment(kBytes + i, 3);
  while (input.IsMessageAvailable()) {
    CRawSysex* message = input.PopNextCompleteSysex();
    if (message == nullptr) break;
    std::string text;
    for (int32_t i = 0; i < message->GetSize(); ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%u ", message->GetBinary()[i]);
      text += number;
    }
    _Trace("Sysex: %s", text.c_str());
    // A popped message belongs to the caller.
    delete message;
  }
}
