/*
 * Turns bubbles of molecules into messages of limited size for the synthesizer, and its messages
 * back into molecules. A send call first writes the whole bubble into messages, then appends them
 * to the queue of its kind and lets SendMessages hand out what may go now. SendMessages empties
 * the real-time queue, then starts at most one answered message, cleaner before user, and notes in
 * fExpectResponseFrom whose answer is due. HandleRequestedData reads that answer into
 * fRequestResult and calls SendMessages again, so a long bubble goes out one answer at a time.
 * Result bubbles own their molecules through raw pointers.
 */
#include "portable/Port/BubblePort.h"

#include <algorithm>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/Exceptions/XMHostMidi.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMUnregisteredMolecule.h"
#include "portable/Port/LinkApplication.h"
#include "portable/Port/RawSysex.h"
#include "portable/Port/SynthPort.h"

namespace {

// Shared by every bubble port: all of this runs on the main thread, one
// call at a time, and the buffers hold data only within one call.
unsigned char gCommandStream[CBubblePort::kCommandStreamLength];
unsigned char gInBuffer[CBubblePort::kBubblePortInMaxExpandedSysexSize];

}  // namespace

CBubblePort::CBubblePort(CSynthPort& port) : fPort(&port) {}

CBubblePort::~CBubblePort() {
  ClearResultBubble(fRequestResult);
  ClearResultBubble(fSynthInitiatedData);
  ClearMessages(fUserMessages);
  ClearMessages(fCleanerMessages);
  ClearMessages(fRealTimeMessages);
}

// ---------------------------------------------------------------- sending

void CBubblePort::SendUserBubble(const CBubble& bubble) {
  // A cleaner request may still be out: the new messages then wait in their queue. A second user
  // bubble is refused until the first is answered in full.
  if (bubble.empty() || fExpectResponseFrom == kUserBubble || !fUserMessages.empty()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Built in a list of its own, so a refused bubble or an exception leaves the queue and the last
  // result as they were.
  TMessageList messages;
  GenerateMessages(bubble, messages);
  if (messages.empty()) return;
  // The answer to a cleaner request still out belongs to that request: it
  // is routed and cleared when it is complete.
  if (fExpectResponseFrom == kNone) ClearResultBubble(fRequestResult);
  fUserMessages.splice(fUserMessages.end(), messages);
  SendMessages();
  // Locked even if the first piece still waits behind a cleaner request; HandleRequestedData
  // unlocks at the answer to the last piece.
  LockUser();
}

void CBubblePort::SendCleanerBubble(const CBubble& bubble) {
  // Stricter than for a user bubble: an outstanding answer of either kind is a reason to refuse,
  // since its molecules are still to go into fRequestResult, which is cleared here.
  if (bubble.empty() || fExpectResponseFrom != kNone || !fCleanerMessages.empty()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  TMessageList messages;
  GenerateMessages(bubble, messages);
  if (messages.empty()) return;
  fCleanerMessages.splice(fCleanerMessages.end(), messages);
  ClearResultBubble(fRequestResult);
  SendMessages();
}

void CBubblePort::SendRealTimeBubble(const CBubble& bubble) {
  if (bubble.empty()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  TMessageList messages;
  GenerateRealtimeMessages(bubble, messages);
  fRealTimeMessages.splice(fRealTimeMessages.end(), messages);
  SendMessages();
}

void CBubblePort::SendPendingMessages() { SendMessages(); }

// Works in two passes: the molecules are written back to back into gCommandStream, then that run
// of bytes is cut into pieces of at most 166 bytes, wherever a molecule may end. 400 bytes give
// pieces of 166, 166 and 68.
void CBubblePort::GenerateMessages(const CBubble& bubble, TMessageList& list) {
  if (!list.empty()) _Assert(__FILE__, __LINE__);
  if (bubble.fSlot > 3) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CPortMessage::CMessageInfo info;
  info.fChannel = static_cast<unsigned char>(bubble.fSlot);
  info.fVoidSession = bubble.fVoidSession;
  info.fSessionNumber = bubble.fVoidSession ? 0 : bubble.fSessionNumber;

  // Every molecule first, so that one that does not fit leaves nothing
  // queued.
  std::vector<int32_t> moleculeEnds;
  int32_t used = 0;
  bool first = true;
  for (const CMolecule* molecule : bubble) {
    CMIDIOutStream stream(static_cast<uint32_t>(kCommandStreamLength - used), gCommandStream + used);
    molecule->WriteStream(stream);
    const auto written = static_cast<int32_t>(stream.GetUsedBytes());
    if (written < 1 || stream.IsRealTime()) _Assert(__FILE__, __LINE__);
    // The first molecule decides whether the bubble is a request, and info carries that into every
    // piece.
    if (first) info.fRequest = stream.IsRequest();
    first = false;
    // One coded molecule codes the whole bubble.
    if (stream.Need8To7Conversion()) info.fDo8To7Convert = true;
    used += written;
    // Index of the molecule's last byte, so a molecule that ends exactly at a cut counts for the
    // piece before the cut.
    moleculeEnds.push_back(used - 1);
  }
  // Filling the buffer to its last byte is refused as well: a bubble may take 8191 bytes at most.
  if (used < 1 || used >= kCommandStreamLength) {
    _Assert(__FILE__, __LINE__);
    return;
  }

  size_t nextEnd = 0;
  for (int32_t start = 0; start < used; start += kBubblePortOutMaxUnexpandedSysexSize) {
    const int32_t length = std::min(kBubblePortOutMaxUnexpandedSysexSize, used - start);
    unsigned char count = 0;
    // Counts the molecules whose last byte lies in this piece. With ends at 99, 199 and 399 in 400
    // bytes, the three pieces get 1 each; a piece holding just the middle of a long molecule gets
    // 0.
    while (nextEnd < moleculeEnds.size() && moleculeEnds[nextEnd] < start + length) {
      ++count;
      ++nextEnd;
    }
    info.fCompleteMoleculeCount = info.fVoidSession ? count : 0;
    info.fBubbleBegin = start == 0;
    info.fBubbleEnd = start + length == used;
    info.fRawData = gCommandStream + start;
    info.fSize = length;
    AddMessageToList(info, list);
  }
}

// Makes one message per molecule, with begin and end both set: a real-time molecule is not split,
// so it has to fit the 166 bytes of the local buffer.
void CBubblePort::GenerateRealtimeMessages(const CBubble& bubble, TMessageList& list) {
  if (!list.empty() || bubble.fVoidSession || bubble.fSlot > 3) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CPortMessage::CMessageInfo info;
  info.fRealTime = true;
  info.fBubbleBegin = true;
  info.fBubbleEnd = true;
  info.fVoidSession = false;
  info.fChannel = static_cast<unsigned char>(bubble.fSlot);
  info.fSessionNumber = bubble.fSessionNumber;
  for (const CMolecule* molecule : bubble) {
    unsigned char buffer[kBubblePortOutMaxUnexpandedSysexSize];
    CMIDIOutStream stream(sizeof buffer, buffer);
    molecule->WriteStream(stream);
    const auto written = static_cast<int32_t>(stream.GetUsedBytes());
    if (written < 1 || !stream.IsRealTime() || stream.IsRequest() || stream.Need8To7Conversion()) {
      _Assert(__FILE__, __LINE__);
      // The molecule is left out, and those after it still go.
      continue;
    }
    info.fRawData = buffer;
    info.fSize = written;
    AddMessageToList(info, list);
  }
}

void CBubblePort::AddMessageToList(const CPortMessage::CMessageInfo& info, TMessageList& list) {
  if (info.fSize > kBubblePortOutMaxUnexpandedSysexSize) _Assert(__FILE__, __LINE__);
  list.push_back(std::make_unique<CPortMessage>(info));
}

// Real-time messages go out even while an answer is awaited, as they need none. After them, one
// call starts at most one message; the rest follows from later calls.
void CBubblePort::SendMessages() {
  while (!fRealTimeMessages.empty()) {
    fPort->SendRealTimeMessage(fRealTimeMessages.front().get());
    DeleteFrontMessage(fRealTimeMessages);
  }
  if (fPort->fOutData.fWaitingForData) return;
  if (!fCleanerMessages.empty()) {
    if (fCleanerMessages.front()->IsRealTime()) _Assert(__FILE__, __LINE__);
    fPort->SendMessage(fCleanerMessages.front().get());
    // Kept after sending so that ReSendMessages can repeat it; the next cleaner message replaces
    // it.
    RemoveAndSaveFrontMessage(fCleanerMessages);
    fExpectResponseFrom = kCleanerBubble;
  } else if (!fUserMessages.empty()) {
    if (fUserMessages.front()->IsRealTime()) _Assert(__FILE__, __LINE__);
    fPort->SendMessage(fUserMessages.front().get());
    DeleteSavedMessage();
    DeleteFrontMessage(fUserMessages);
    fExpectResponseFrom = kUserBubble;
  }
}

// Queues and expected response stay as they are: the repeated message is the one whose answer is
// already awaited.
bool CBubblePort::ReSendMessages() {
  if (!fSavedMessage || fExpectResponseFrom != kCleanerBubble) return false;
  if (fSavedMessage->IsRealTime()) _Assert(__FILE__, __LINE__);
  fPort->SendMessage(fSavedMessage.get());
  return true;
}

// ---------------------------------------------------------------- receiving

bool CBubblePort::HandleRequestedData(CRawSysex* message) {
  bool complete = false;
  switch (fExpectResponseFrom) {
    case kCleanerBubble:
    case kUserBubble:
      if (message == nullptr) {
        _Assert(__FILE__, __LINE__);
        break;
      }
      // Appends, because the pieces of one request share the result, which is complete once the
      // queue has no piece left. For a bubble of three pieces the first two answers return false
      // and the third true.
      AddToResultBubble(*message, fRequestResult);
      if (fExpectResponseFrom == kCleanerBubble) {
        complete = fCleanerMessages.empty();
      } else if (fUserMessages.empty()) {
        UnLockUser();
        complete = true;
      }
      break;
    case kNone:
      // Outside input: a stray answer is no reason to stop.
      _Trace(
          "CBubblePort::HandleRequestedData answer with nothing outstanding, "
          "dropped");
      break;
  }
  // Reset before SendMessages, which sets it anew when another message goes out; the other order
  // would wipe the mark of the message just sent.
  fExpectResponseFrom = kNone;
  SendMessages();
  return complete;
}

CBubble& CBubblePort::BuildBubbleFromSynthInitiatedData(CRawSysex* message) {
  ClearResultBubble(fSynthInitiatedData);
  if (message == nullptr) {
    _Assert(__FILE__, __LINE__);
  } else {
    AddToResultBubble(*message, fSynthInitiatedData);
  }
  return fSynthInitiatedData;
}

// Molecules read before a throw stay in the bubble, which still owns them.
void CBubblePort::AddToResultBubble(CRawSysex& message, CBubble& bubble) {
  int32_t size = 0;
  if (!CSynthPort::Unpack(message.GetBinary(), message.GetSize(), gInBuffer, kBubblePortInMaxExpandedSysexSize, size) ||
      size <= CSynthPort::kPosMessageStart) {
    throw XMMalformedMolecule("Malformed message");
  }
  // The last unpacked byte carries nothing.
  const int32_t payloadEnd = size - 1;
  bubble.fSlot = gInBuffer[CSynthPort::kPosChannel] & CSynthPort::kSysexChannelMask;
  const unsigned char session = gInBuffer[CSynthPort::kPosSession];
  if (session & CSynthPort::kVoidSessionFlag) {
    bubble.fVoidSession = true;
  } else {
    bubble.SetSessionNumber(session);
  }

  int32_t position = CSynthPort::kPosMessageStart;
  while (position < payloadEnd) {
    const unsigned char id = gInBuffer[position];
    if (id == CSynthPort::kMesException) {
      if (position + 1 >= payloadEnd) throw XMMalformedMolecule("Error report without its number");
      throw XMHostMidi("Synth MIDI in error", gInBuffer[position + 1]);
    }
    // An acknowledgement ends the reading and keeps the molecules already in the bubble.
    if (id == CSynthPort::kMesAck) break;
    const CMoleculeFactory* factory = CMoleculeFactory::gFactory;
    std::unique_ptr<CMolecule> molecule(factory != nullptr ? factory->CreateMoleculeFromID(id) : nullptr);
    if (!molecule) {
      _Trace("CBubblePort::AddToResultBubble Skipping rest of message (%i bytes)", int(payloadEnd - position));
      throw XMUnregisteredMolecule();
    }
    // Tested before the push_back below, so the first molecule sets the destination and later
    // pieces of a long answer leave it alone.
    if (bubble.empty()) bubble.fDestination = factory->GetDestination(id);
    // The stream reaches to the end of the unpacked data, trailing byte
    // included.
    CMIDIInStream stream(static_cast<uint32_t>(size - position), gInBuffer + position);
    molecule->ReadStream(stream);
    const auto read = static_cast<int32_t>(stream.GetUsedBytes());
    // Without progress the loop would read the same id for ever.
    if (read < 1) throw XMMalformedMolecule("Molecule without body");
    position += read;
    // Ownership passes to the bubble here; until then the unique_ptr frees the molecule if
    // ReadStream throws.
    bubble.push_back(molecule.release());
  }
}

void CBubblePort::ClearResultBubble(CBubble& bubble) {
  while (!bubble.empty()) {
    CMolecule* molecule = bubble.front();
    bubble.pop_front();
    delete molecule;
  }
}

// ---------------------------------------------------------------- queues

void CBubblePort::ClearMessages(TMessageList& list) {
  // The saved cleaner message goes too, whichever queue is being cleared.
  list.clear();
  DeleteSavedMessage();
}

void CBubblePort::DeleteFrontMessage(TMessageList& list) {
  if (!list.empty()) list.pop_front();
}

void CBubblePort::RemoveAndSaveFrontMessage(TMessageList& list) {
  if (list.empty()) return;
  fSavedMessage = std::move(list.front());
  list.pop_front();
}

void CBubblePort::DeleteSavedMessage() { fSavedMessage.reset(); }

void CBubblePort::LockUser() {
  // Set before ForceSetup, so an update that asks IsLocked sees the new state.
  fLocked = true;
  CLinkApplicationABC::Get().ForceSetup();
}

void CBubblePort::UnLockUser() {
  fLocked = false;
  CLinkApplicationABC::Get().ForceSetup();
}
