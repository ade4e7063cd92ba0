/*
 * Plays the instrument's side of the MIDI conversation: incoming bytes are assembled into system
 * exclusive messages, carried out on a simulated memory of slots and flash banks, and answered.
 * Pump drives it: it takes the received bytes, handles each whole message and sends the answers
 * that are due, so a delayed answer waits for a later call. A slot's patch is kept as encoded
 * dumps, which edits decode, change and store again and which requests return as they stand.
 * Answers pass through Deliver, where the chosen faults strike, while front panel changes are sent
 * at once without faults.
 */
#include "support/SimSynth.h"

#include <algorithm>
#include <cstdlib>

#include "Core/Foundation/Timer.h"
#include "MoreAPI/LoopbackBackend.h"

namespace simsynth {

namespace {

int32_t NowMS() { return NSRavlin::CTimer::GetSystemMS(); }

// Flash command results.
constexpr unsigned char kLoadOK = 0, kLoadError = 1, kSaveOK = 2, kMemFull = 3, kMemProt = 4, kDeleteOK = 5;
// Flash dump marker codes.
constexpr unsigned char kMarkDownOK = 0, kMarkProtected = 1, kMarkUp = 2, kMarkFull = 3, kMarkEmpty = 4;
// Error codes of a 0x7E answer.
constexpr unsigned char kErrSynth = 3, kErrChecksum = 4, kErrExecute = 5, kErrUnfinished = 6;

// For these requests AnswerRequest reads the byte after the id as the area; the other requests are
// looked up with area 0.
bool IsRequestWithArea(unsigned char m) {
  return m == id::kModuleRequest || m == id::kModuleParamRequest || m == id::kModuleNameRequest ||
         m == id::kModuleCustomDataRequest || m == id::kCableRequest;
}

// The 0 for an id without a dump is relied on: HandleBubble takes a result other than 0 as the
// sign that the molecule is a request and not an edit.
unsigned char DumpForRequest(unsigned char m) {
  switch (m) {
    case id::kModuleRequest:
      return id::kModuleDump;
    case id::kModuleParamRequest:
      return id::kModuleParamDump;
    case id::kModuleNameRequest:
      return id::kModuleNameDump;
    case id::kModuleCustomDataRequest:
      return id::kModuleCustomDataDump;
    case id::kCableRequest:
      return id::kCableDump;
    case id::kKnobMapRequest:
      return id::kKnobMapDump;
    case id::kCtrlMapRequest:
      return id::kCtrlMapDump;
    case id::kMorphMapRequest:
      return id::kMorphMapDump;
    case id::kCurrentNotesRequest:
      return id::kCurrentNotesDump;
    case id::kPatchHeaderRequest:
      return id::kPatchHeaderDump;
    default:
      return 0;
  }
}

// An edit may name the two ends of a cable in either order, so both are tried. A stored cable has
// an output flag for its first end only and its second end counts as an input, hence the tests on
// !bOut and !aOut.
bool SameCable(const Cable& c, unsigned char aModule, unsigned char aConnector, bool aOut, unsigned char bModule,
               unsigned char bConnector, bool bOut) {
  const bool forward = c.fromModule == aModule && c.fromConnector == aConnector && c.fromOutput == aOut &&
                       c.toModule == bModule && c.toConnector == bConnector && !bOut;
  const bool backward = c.fromModule == bModule && c.fromConnector == bConnector && c.fromOutput == bOut &&
                        c.toModule == aModule && c.toConnector == aConnector && !aOut;
  return forward || backward;
}

// A cable of an edit, with its output end first as the dump keeps it.
Cable MakeCable(unsigned char color, unsigned char aModule, unsigned char aByte, unsigned char bModule,
                unsigned char bByte) {
  const bool aOut = (aByte & 0x40) != 0, bOut = (bByte & 0x40) != 0;
  Cable c;
  c.color = color;
  // The ends are exchanged only when the first is an input and the second an output. Two inputs
  // joined to each other keep the order in which they came.
  if (!aOut && bOut) {
    std::swap(aModule, bModule);
    std::swap(aByte, bByte);
  }
  // Bit 0x40 of an end byte marks an output and the low six bits are the connector: 0x43 is output
  // 3, 0x03 is input 3.
  c.fromModule = aModule, c.fromConnector = aByte & 0x3F, c.fromOutput = (aByte & 0x40) != 0;
  c.toModule = bModule, c.toConnector = bByte & 0x3F;
  return c;
}

// The entries of `from` in `into`, those of the same module replaced.
template <typename Map>
void Overwrite(Map& into, const Map& from) {
  for (const auto& [module, value] : from) into[module] = value;
}

// Reads at most 16 characters and stops at a zero byte or at the end of the body, so a name of
// full length needs no terminator and a position past the end gives an empty name.
std::string StringAt(const Bytes& body, size_t pos) {
  std::string s;
  for (; pos < body.size() && s.size() < 16 && body[pos] != 0; ++pos) s.push_back(static_cast<char>(body[pos]));
  return s;
}

}  // namespace

SimSynth::SimSynth(Model model, uint32_t faultSeed) : fState(model), fFaults(faultSeed) {
  fVersion.verHigh = 1;
  fVersion.verLow = 0;
  fVersion.snGroup = 1;
  fVersion.snHigh = 2;
  fVersion.snLow = 3;
}

SimSynth::~SimSynth() = default;

void SimSynth::SetSerial(unsigned char group, unsigned char high, unsigned char low) {
  fVersion.snGroup = group, fVersion.snHigh = high, fVersion.snLow = low;
}

// ---------------------------------------------------------------------------
// Transport

void SimSynth::AttachLoopback(NSRavlin::CLoopbackPeer& peer) {
  // Both the pointer and the sink refer to the caller's peer, which must therefore outlive its use
  // here: Pump reads from it and SendNow writes to it.
  fPeer = &peer;
  fSink = [&peer](const Bytes& bytes) { peer.Send(bytes); };
}

// Assembly state lives in members, so a message may arrive cut at any byte over several calls.
// Bytes outside a message are dropped.
void SimSynth::Receive(const unsigned char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const unsigned char b = bytes[i];
    if (b >= 0xF8) continue;  // real-time bytes may fall anywhere
    if (b == 0xF0) {
      // A new start byte discards whatever was assembled before it, so a message that lost its end
      // does not spoil the next one.
      fAssembly.assign(1, b);
      fInSysex = true;
    } else if (!fInSysex) {
      continue;
    } else if (b == 0xF7) {
      fAssembly.push_back(b);
      fInSysex = false;
      fIncoming.push_back(fAssembly);
    } else if (b & 0x80) {
      fInSysex = false;  // another status byte ends a broken message
    } else if (fAssembly.size() < 65536) {
      fAssembly.push_back(b);
    } else {
      // A message that reaches 65536 bytes without an end is given up, and its remaining bytes are
      // skipped until the next 0xF0.
      fInSysex = false;
    }
  }
}

// Returns how many messages were handled, not how many answers were sent.
int SimSynth::Pump() {
  if (fPeer) Receive(fPeer->TakeReceived());
  int handled = 0;
  while (!fIncoming.empty()) {
    // The message leaves the queue before it is handled, so the loop goes on with the next one
    // whatever the handling does.
    Bytes message = std::move(fIncoming.front());
    fIncoming.pop_front();
    HandleMessage(message);
    ++handled;
  }
  // Needed even when nothing came in: answers held back by a delay leave here once their time has
  // come.
  FlushDue();
  return handled;
}

// Relies on Queue keeping fPending sorted by due time, since it stops at the first entry that is
// not due yet.
void SimSynth::FlushDue() {
  const int32_t now = NowMS();
  while (!fPending.empty() && now - fPending.front().dueMS >= 0) {
    Outgoing out = std::move(fPending.front());
    fPending.pop_front();
    SendNow(out.bytes, out.splitAt);
  }
}

void SimSynth::Queue(Outgoing out) {
  // With answers kept in order, a new answer may not overtake a late one: if the last pending
  // answer is due at 500 and the new one at 200, the new one is put off to 500.
  if (fAnswersInOrder && !fPending.empty() && out.dueMS - fPending.back().dueMS < 0) out.dueMS = fPending.back().dueMS;
  // The place is before the first entry due strictly later, so entries with the same time keep the
  // order in which they were queued. The messages of one answer depend on this.
  auto at = std::find_if(fPending.begin(), fPending.end(), [&](const Outgoing& o) { return o.dueMS - out.dueMS > 0; });
  fPending.insert(at, std::move(out));
}

void SimSynth::SendNow(const Bytes& bytes, size_t splitAt) {
  if (fGone) return;
  // The record is made before the sink is looked at and holds the message whole, so it is filled
  // without a connection too and does not show a split.
  fSent.push_back(bytes);
  if (!fSink) return;
  // A split position of 0, or one at or past the end, means the message goes out in one piece.
  if (splitAt > 0 && splitAt < bytes.size()) {
    fSink(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(splitAt)));
    fSink(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(splitAt), bytes.end()));
  } else {
    fSink(bytes);
  }
}

// ---------------------------------------------------------------------------
// Receiving

void SimSynth::HandleMessage(const Bytes& message) {
  // Messages are logged even after the ports are gone, only without being answered. The entry is
  // stored last because the handlers fill in what they found out about the message.
  LoggedMessage log;
  log.timeMS = NowMS();
  log.raw = message;
  if (!fGone) {
    if (IsVersionRequest(message))
      HandleVersionRequest(message, log);
    else if (IsFrame(message))
      HandleFrame(message, log);
  }
  fLog.push_back(std::move(log));
}

void SimSynth::HandleVersionRequest(const Bytes&, LoggedMessage& log) {
  log.versionRequest = true;
  // A handshake starts the conversation afresh: an editor that gave up in the
  // middle of a bubble sends it again from its start.
  fBubbleOpen = false;
  // The remembered answer must go with the bubble, or the first piece sent again after the
  // handshake would be taken for a repeat and would not open a new bubble.
  fLastPieceAnswer.reset();
  // Version requests and frames with a checksum share this count, which Deliver hands to the fault
  // rules; real-time frames do not advance it.
  ++fAnswered;
  VersionAnswer answer = fVersion;
  if (fUpdateMode) answer.snGroup = 127;
  answer.model = fOldAnswer ? -1 : ModelByte(fState.model);
  Deliver(Answer{}, kVersionRequestId, true, MakeVersionAnswer(answer));
}

// Checks run from the outside in: decoding, checksum, slot, repeated piece, order of pieces. Only
// a frame that passes them all adds to the bubble, and only the piece with the end flag has the
// bubble carried out.
void SimSynth::HandleFrame(const Bytes& message, LoggedMessage& log) {
  Frame f;
  try {
    f = Unpack(message);
  } catch (const DecodeError&) {
    // What cannot be unpacked gets no answer at all; the log entry keeps the raw bytes, with its
    // frame flag left as it was.
    return;
  }
  log.frame = true;
  log.info = f.info;
  log.checksumOK = f.checksumOK;
  const unsigned char slot = f.info.slot;
  // A frame without a checksum is real-time traffic: its molecules are applied at once, outside
  // any bubble, and nothing is sent back, not even for a slot the model lacks.
  if (!f.hasChecksum) {
    log.realTime = true;
    try {
      log.bodies = SplitBodies(f.payload, fTypes);
    } catch (const DecodeError&) {
      return;
    }
    if (slot < fState.SlotCount()) HandleRealTime(slot, f.info, log.bodies);
    return;
  }
  ++fAnswered;
  Answer answer;
  answer.slot = slot;
  // The fault rules are given the first molecule id of the request, or -1 for an empty payload.
  // For a bubble of several pieces this is the first byte of the piece until the bubble is whole.
  int firstId = f.payload.empty() ? -1 : f.payload[0];
  // Error answers are not remembered as the answer to a piece, so a piece that failed is judged
  // anew when it is sent again.
  auto fail = [&](unsigned char code) {
    answer.error = true;
    answer.bodies = {Bytes{id::kException, code}};
    Deliver(std::move(answer), firstId, false, {});
  };
  if (!f.checksumOK) {
    // The bubble cannot be completed without the damaged piece, so it is closed; a following piece
    // that does not begin a bubble is answered with kErrUnfinished.
    fBubbleOpen = false;
    return fail(kErrChecksum);
  }
  if (slot >= fState.SlotCount()) return fail(kErrSynth);
  const bool severalPieces = !(f.info.begin && f.info.end);
  // A piece with the same bytes as the last answered one is a repeat after a lost answer. It gets
  // that answer again and is not added to the bubble, which would otherwise hold it twice. A
  // bubble in a single message is not covered: sent twice, it is carried out twice.
  if (severalPieces && fLastPieceAnswer && message == fLastPiece) {
    log.bodies.clear();
    return Deliver(*fLastPieceAnswer, fLastPieceFirstId, false, {});
  }
  fLastPieceAnswer.reset();
  auto deliver = [&] {
    // The answer is copied here before the next line moves it away.
    if (severalPieces) fLastPiece = message, fLastPieceAnswer = answer, fLastPieceFirstId = firstId;
    Deliver(std::move(answer), firstId, false, {});
  };
  if (f.info.begin) {
    if (fBubbleOpen) {
      // The open bubble is dropped together with this refusal, so the same first piece sent once
      // more opens a bubble normally.
      fBubbleOpen = false;
      return fail(kErrUnfinished);
    }
    fBubble.clear();
    fBubbleOpen = true;
  } else if (!fBubbleOpen) {
    return fail(kErrUnfinished);
  }
  fBubble.push_back(f.payload);
  // A piece that is not the last has nothing to report yet; its empty answer becomes a bare
  // acknowledgement in FrameBodies.
  if (!f.info.end) return deliver();
  fBubbleOpen = false;
  Bytes whole;
  // Pieces are joined before they are split into molecules, as one molecule may run over the
  // border between two pieces.
  for (const Bytes& piece : fBubble) whole.insert(whole.end(), piece.begin(), piece.end());
  fBubble.clear();
  // From here the faults are matched by the first id of the whole bubble, not by whatever byte the
  // last piece happens to begin with.
  if (!whole.empty()) firstId = whole[0];
  try {
    log.bodies = SplitBodies(whole, fTypes);
  } catch (const DecodeError&) {
    return fail(kErrExecute);
  }
  // Slot and session are those of the last piece; the ones of earlier pieces are not compared with
  // it.
  HandleBubble(slot, f.info, log.bodies, answer, log);
  deliver();
}

void SimSynth::HandleRealTime(unsigned char slot, const FrameInfo& info, const std::vector<Bytes>& bodies) {
  // A frame marked as having no session is accepted for whichever patch is loaded. Otherwise its
  // number must be the slot's present one, so that edits meant for a replaced patch do not reach
  // the new one.
  const bool sessionOK = info.voidSession || info.sessionOrCount == fState.slots[slot].session;
  for (const Bytes& body : bodies) {
    // The focus is taken whatever the session; the other molecules are dropped without a trace in
    // the answer, as real-time frames have none.
    if (body[0] == id::kParamFocusDump && body.size() >= 5)
      fState.slots[slot].paramFocus = ParamRef{body[2], body[3], body[4]};
    else if (sessionOK)
      ApplyEdit(slot, body);
  }
}

void SimSynth::HandleBubble(unsigned char slot, const FrameInfo& info, const std::vector<Bytes>& bodies, Answer& answer,
                            LoggedMessage& log) {
  if (bodies.empty()) return;
  // A dump destination at the head turns the whole bubble into a patch download, where the
  // following dumps replace a patch instead of being merged into it by ApplyEdit.
  if (bodies[0][0] == id::kDumpDestination) return HandleDumpBubble(slot, bodies, answer);
  const bool sessionOK = info.voidSession || info.sessionOrCount == fState.slots[slot].session;
  for (const Bytes& body : bodies) {
    const unsigned char m = body[0];
    switch (m) {
      case id::kSynthDataDump:
        fState.settings = DecodeSynthSettings(body);
        break;
      case id::kSlotSelectionDump:
        // Bit 3 stands for the first slot and bit 0 for the fourth: 0x0A, binary 1010, selects the
        // first and third. Slots the model lacks stay unselected.
        for (int i = 0; i < 4; ++i) fState.selected[i] = i < fState.SlotCount() && ((body[1] >> (3 - i)) & 1);
        break;
      case id::kSlotFocusDump:
        // Bit 0x04 is stored as focus 4 and overrides the low two bits, which otherwise give slot
        // 0 to 3.
        fState.focus = (body[1] & 0x04) ? 4 : (body[1] & 0x03);
        break;
      case id::kFlashLoad:
      case id::kFlashStore:
      case id::kFlashDelete:
        FlashCommand(body, answer);
        break;
      case id::kFlashDataRequest:
        answer.bodies.push_back(FlashNamesFrom(body[1], body[2]));
        break;
      case id::kFlashDumpRequest: {
        const int bank = body[1], program = body[2];
        // The bounds come first in the condition, so that Flash is not asked for a place outside
        // the banks.
        const bool used = bank < fState.BankCount() && program < kProgramsPerBank && Flash(bank, program).used;
        if (!used) {
          answer.bodies.push_back({id::kFlashDumpMarker, kMarkEmpty, body[1], body[2]});
          break;
        }
        BitWriter w;
        w.Byte(id::kFlashDumpMarker), w.Byte(kMarkUp), w.Byte(bank), w.Byte(program);
        w.String(Flash(bank, program).name);
        answer.bodies.push_back(w.Data());
        // The stored dumps are sent as they are, after the marker and the name.
        for (const Bytes& dump : Flash(bank, program).patch.Bodies()) answer.bodies.push_back(dump);
        answer.oneMessage = true;  // the editor takes marker and patch as one bubble
        break;
      }
      // These change nothing the simulation keeps. A bubble holding only such molecules is
      // answered with a bare acknowledgement.
      case id::kPlayNote:
      case id::kSendCtrlSnap:
      case id::kFlushBlink:
      case id::kModuleABCode:
      case id::kModuleRecolor:
        break;
      default:
        if (DumpForRequest(m) != 0 || m == id::kPatchNameRequest || m == id::kParamFocusRequest ||
            m == id::kSessionNumberRequest || m == id::kSynthDataRequest || m == id::kVoicesRequest ||
            m == id::kSlotSelectionRequest || m == id::kSlotFocusRequest) {
          // Requests are served whatever session the frame names, since they change nothing in the
          // patch.
          AnswerRequest(slot, body, answer);
        } else if (!sessionOK) {
          // An edit for another session is skipped and noted in the log, but the bubble is still
          // acknowledged and its other molecules are still looked at.
          log.sessionMismatch = true;
        } else {
          ApplyEdit(slot, body);
        }
    }
  }
}

// Builds the patch aside and then puts it into the slot or into flash as a whole. Molecules that
// are neither a name nor a patch dump are passed over.
void SimSynth::HandleDumpBubble(unsigned char slot, const std::vector<Bytes>& bodies, Answer& answer) {
  const Bytes& head = bodies[0];
  const bool toFlash = head[1] == 1;
  const int bank = head[2], program = head[3];
  PatchContent patch;
  // The name in the destination molecule is only the starting value; a patch name dump later in
  // the bubble replaces it.
  patch.name = StringAt(head, 4);
  for (size_t i = 1; i < bodies.size(); ++i) {
    if (bodies[i][0] == id::kPatchNameDump) patch.name = DecodePatchName(bodies[i]);
    if (IsPatchDump(bodies[i][0])) patch.Store(bodies[i]);
  }
  if (!toFlash) {
    // Dumps missing from the download are missing from the slot afterwards, as the old patch is
    // replaced and not added to. The new session follows the exchange.
    fState.slots[slot].patch = patch;
    NewSession(slot);
    return;
  }
  unsigned char code = kMarkDownOK;
  // The place is tested before Flash is read in the next branch. Full memory refuses only an
  // unused place: overwriting a used one is still allowed.
  if (bank >= fState.BankCount() || program >= kProgramsPerBank || fState.memoryProtect)
    code = kMarkProtected;
  else if (fState.memoryFull && !Flash(bank, program).used)
    code = kMarkFull;
  if (code == kMarkDownOK) {
    StoreFlash(bank, program, patch.name, patch);
    answer.bodies.push_back(Encode(FlashDataDump{false, false, {FlashName{head[2], head[3], patch.name}}}));
    // The usage is sent in 7-bit halves, low half first, because MIDI data bytes stay below 0x80:
    // 300 becomes 44 and 2, and 2 * 128 + 44 is 300 again.
    answer.bodies.push_back({id::kFlashUsage, static_cast<unsigned char>(fState.Usage() & 0x7F),
                             static_cast<unsigned char>(fState.Usage() >> 7)});
  }
  // The marker is sent on success and on refusal alike; only its code tells them apart.
  answer.bodies.push_back({id::kFlashDumpMarker, code, head[2], head[3]});
}

// Appends the answer to one request. The caller has checked the slot; SendSlotSelection and
// SendVoices use it too, so that unasked messages have the same layout as answers.
void SimSynth::AnswerRequest(int slot, const Bytes& body, Answer& answer) {
  SlotState& s = fState.slots[slot];
  const unsigned char m = body[0];
  // The area is brought to 0 or 1 because the stored dumps are looked up by it; a request too
  // short to name an area means area 0.
  const unsigned char area = IsRequestWithArea(m) && body.size() > 1 ? (body[1] ? 1 : 0) : 0;
  switch (m) {
    case id::kSynthDataRequest:
      answer.bodies.push_back(Encode(fState.settings));
      return;
    case id::kVoicesRequest: {
      Bytes dump{id::kVoicesDump};
      // The dump has four places on each model; slots that do not exist report one voice.
      for (int i = 0; i < 4; ++i) dump.push_back(i < fState.SlotCount() ? fState.slots[i].voices : 1);
      answer.bodies.push_back(dump);
      return;
    }
    case id::kSlotSelectionRequest: {
      unsigned char bits = 0;
      // The same order as in the selection dump read by HandleBubble: the first and third slot
      // give 8 + 2, that is 0x0A.
      for (int i = 0; i < 4; ++i) bits |= (fState.selected[i] ? 1 : 0) << (3 - i);
      answer.bodies.push_back({id::kSlotSelectionDump, bits});
      return;
    }
    case id::kSlotFocusRequest:
      answer.bodies.push_back(
          {id::kSlotFocusDump, static_cast<unsigned char>(fState.focus >= 4 ? 0x04 : fState.focus)});
      return;
    case id::kSessionNumberRequest:
      answer.bodies.push_back({id::kSessionNumberDump, s.session});
      return;
    case id::kPatchNameRequest:
      answer.bodies.push_back(EncodePatchName(s.patch.name));
      return;
    case id::kParamFocusRequest:
      answer.bodies.push_back({id::kParamFocusDump, 1, s.paramFocus.context, s.paramFocus.module, s.paramFocus.param});
      return;
    default:
      break;
  }
  const unsigned char dump = DumpForRequest(m);
  // A stored dump goes out byte for byte, without decoding, so the editor gets back exactly what
  // was stored, even something the decoder would refuse.
  if (const Bytes* stored = s.patch.Find(dump, area)) {
    answer.bodies.push_back(*stored);
    return;
  }
  // Without a stored dump an empty one is made up, as the editor waits for a dump and not for a
  // bare acknowledgement.
  switch (dump) {
    case id::kModuleDump:
      answer.bodies.push_back(Encode(ModuleDump{area, {}}));
      break;
    case id::kModuleParamDump:
      answer.bodies.push_back(Encode(ParamDump{area, {}}, fTypes));
      break;
    case id::kModuleNameDump:
      answer.bodies.push_back(Encode(NameDump{area, {}}));
      break;
    case id::kModuleCustomDataDump:
      answer.bodies.push_back(Encode(CustomDump{area, {}}));
      break;
    case id::kCableDump:
      answer.bodies.push_back(Encode(CableDump{area, {}}));
      break;
    case id::kKnobMapDump:
      answer.bodies.push_back(Encode(KnobMap{}));
      break;
    case id::kCtrlMapDump:
      answer.bodies.push_back(Encode(CtrlMap{}));
      break;
    case id::kMorphMapDump:
      answer.bodies.push_back(Encode(MorphMap{}));
      break;
    case id::kCurrentNotesDump:
      answer.bodies.push_back(Encode(CurrentNotes{}));
      break;
    case id::kPatchHeaderDump:
      answer.bodies.push_back(Encode(PatchHeader{}));
      break;
    default:
      break;
  }
}

void SimSynth::FlashCommand(const Bytes& body, Answer& answer) {
  const unsigned char m = body[0];
  const bool withSlot = m != id::kFlashDelete;
  const int slot = withSlot ? body[1] : 0;
  // Load and store carry slot, bank and program; delete has no slot, so bank and program sit one
  // byte earlier and the origin follows them.
  const unsigned char bankByte = withSlot ? body[2] : body[1], programByte = withSlot ? body[3] : body[2];
  const int bank = bankByte, program = programByte;
  const unsigned char origin = m == id::kFlashDelete ? body[3] : 0;
  const bool placeOK = bank < fState.BankCount() && program < kProgramsPerBank;
  // Stands for a load that fails for a bad place, a bad slot or an unused program; the store and
  // delete branches set their own result in each case.
  unsigned char result = kLoadError;
  auto usage = [&] {
    const unsigned u = fState.Usage();
    return Bytes{id::kFlashUsage, static_cast<unsigned char>(u & 0x7F), static_cast<unsigned char>(u >> 7)};
  };
  if (m == id::kFlashLoad) {
    if (placeOK && slot < fState.SlotCount() && Flash(bank, program).used) {
      fState.slots[slot].patch = Flash(bank, program).patch;
      NewSession(slot);
      // Goes out in a message of its own ahead of the command result, and with the number
      // NewSession has just given the slot.
      answer.initiated.push_back(
          {id::kSessionPatchRelease, static_cast<unsigned char>(slot), fState.slots[slot].session});
      result = kLoadOK;
    }
  } else if (m == id::kFlashStore) {
    // A place or slot that does not exist is reported like protected memory. Testing it first also
    // keeps Flash from being asked for such a place.
    if (!placeOK || slot >= fState.SlotCount() || fState.memoryProtect) {
      result = kMemProt;
    } else if (fState.memoryFull && !Flash(bank, program).used) {
      result = kMemFull;
    } else {
      // The flash entry takes the name of the slot's patch, as the command itself carries none.
      const PatchContent& patch = fState.slots[slot].patch;
      StoreFlash(bank, program, patch.name, patch);
      answer.bodies.push_back(Encode(FlashDataDump{false, false, {FlashName{bankByte, programByte, patch.name}}}));
      answer.bodies.push_back(usage());
      result = kSaveOK;
    }
  } else {
    if (!placeOK || fState.memoryProtect) {
      result = kMemProt;
    } else {
      // Deleting a place that is already empty succeeds as well and is answered in the same way.
      fState.banks[bank][program] = FlashEntry{};
      answer.bodies.push_back({id::kFlashDeleteDump, bankByte, programByte});
      answer.bodies.push_back(usage());
      result = kDeleteOK;
    }
  }
  // The result comes last, after the changed names and the usage, and is sent for failures too.
  answer.bodies.push_back({id::kFlashCommandResult, bankByte, programByte, origin, result});
}

// Lists used programs from the given place on, at most fNamesPerDump of them; the editor asks
// again from a later place to get the rest.
Bytes SimSynth::FlashNamesFrom(int bank, int program) const {
  FlashDataDump dump;
  dump.response = true;
  dump.endOfData = true;
  for (int b = bank; b < fState.BankCount(); ++b) {
    // The start program applies to the first bank only; the later banks are read from their
    // beginning.
    for (int p = b == bank ? program : 0; p < kProgramsPerBank; ++p) {
      const FlashEntry& entry = fState.banks[b][p];
      if (!entry.used) continue;
      // The end is denied only when one more used program is really found. With two names to a
      // dump and programs 5, 7 and 9 used, the first dump holds 5 and 7 and is not the end; asking
      // from 8 gives 9 and the end. Had 9 been unused, 5 and 7 would have been the end.
      if (dump.names.size() == fNamesPerDump) {
        dump.endOfData = false;
        return Encode(dump);
      }
      dump.names.push_back(FlashName{static_cast<unsigned char>(b), static_cast<unsigned char>(p), entry.name});
    }
  }
  return Encode(dump);
}

void SimSynth::StoreFlash(int bank, int program, const std::string& name, const PatchContent& patch) {
  // Neither the place nor the memory flags are tested here: the caller must give an existing
  // place, and the commands do their refusing before they come here.
  FlashEntry& entry = fState.banks[bank][program];
  entry.used = true;
  entry.name = name;
  entry.patch = patch;
  // Keeps the name in the patch equal to the one in the listing, so a slot loaded from here shows
  // the listed name.
  entry.patch.name = name;
}

// ---------------------------------------------------------------------------
// Edits on a slot's patch

template <typename T, typename D, typename E>
void SimSynth::Edit(int slot, unsigned char moleculeId, unsigned char area, D decode, E encode,
                    const std::function<void(T&)>& change) {
  // The pattern behind the edits below: decode the stored dump, let the caller change the value,
  // encode it and store it. If decoding throws, the change is not run and the stored dump stays as
  // it was.
  PatchContent& patch = fState.slots[slot].patch;
  T value{};
  // Map types without an area are skipped at compile time. For the others the area must be set
  // before encoding, or the first dump of area 1 would be stored under area 0.
  if constexpr (requires { value.area; }) value.area = area;
  if (const Bytes* stored = patch.Find(moleculeId, area)) value = decode(*stored);
  change(value);
  patch.Store(encode(value));
}

void SimSynth::ApplyEdit(int slot, const Bytes& body) {
  const unsigned char m = body[0];
  PatchContent& patch = fState.slots[slot].patch;
  // These helpers bind Edit to one kind of dump each, so that the cases below only state the
  // change. Parameter dumps need the type table for decoding as well as for encoding.
  auto modules = [&](unsigned char area, const std::function<void(ModuleDump&)>& f) {
    Edit<ModuleDump>(
        slot, id::kModuleDump, area, DecodeModuleDump, [](const ModuleDump& d) { return Encode(d); }, f);
  };
  auto params = [&](unsigned char area, const std::function<void(ParamDump&)>& f) {
    Edit<ParamDump>(
        slot, id::kModuleParamDump, area, [&](const Bytes& b) { return DecodeParamDump(b, fTypes); },
        [&](const ParamDump& d) { return Encode(d, fTypes); }, f);
  };
  auto names = [&](unsigned char area, const std::function<void(NameDump&)>& f) {
    Edit<NameDump>(
        slot, id::kModuleNameDump, area, DecodeNameDump, [](const NameDump& d) { return Encode(d); }, f);
  };
  auto cables = [&](unsigned char area, const std::function<void(CableDump&)>& f) {
    Edit<CableDump>(
        slot, id::kCableDump, area, DecodeCableDump, [](const CableDump& d) { return Encode(d); }, f);
  };
  auto custom = [&](unsigned char area, const std::function<void(CustomDump&)>& f) {
    Edit<CustomDump>(
        slot, id::kModuleCustomDataDump, area, DecodeCustomDump, [](const CustomDump& d) { return Encode(d); }, f);
  };
  auto knobs = [&](const std::function<void(KnobMap&)>& f) {
    Edit<KnobMap>(
        slot, id::kKnobMapDump, 0, DecodeKnobMap, [](const KnobMap& d) { return Encode(d); }, f);
  };
  auto ctrls = [&](const std::function<void(CtrlMap&)>& f) {
    Edit<CtrlMap>(
        slot, id::kCtrlMapDump, 0, DecodeCtrlMap, [](const CtrlMap& d) { return Encode(d); }, f);
  };
  auto morphs = [&](const std::function<void(MorphMap&)>& f) {
    Edit<MorphMap>(
        slot, id::kMorphMapDump, 0, DecodeMorphMap, [](const MorphMap& d) { return Encode(d); }, f);
  };
  try {
    switch (m) {
      case id::kPatchNameDump:
        patch.name = DecodePatchName(body);
        break;
      case id::kParamChange: {
        if (body[1] == 2) {  // the toolbar's morph knobs: module 1, the group as parameter
          // The group is checked because it indexes the values directly: context 2, module 1,
          // parameter 3 and value 100 set the fourth morph knob to 100.
          if (body[2] == 1 && body[3] < 4) morphs([&](MorphMap& map) { map.values[body[3]] = body[4] & 0x7F; });
          break;
        }
        const unsigned char module = body[2], param = body[3], value = body[4];
        params(body[1], [&](ParamDump& d) {
          // A change for a module without parameters here, or past its last parameter, is ignored
          // and does not create an entry.
          auto it = d.modules.find(module);
          if (it != d.modules.end() && param < it->second.values.size()) it->second.values[param] = value;
        });
        break;
      }
      case id::kModuleNew: {
        const unsigned char type = body[1], area = body[2] ? 1 : 0, module = body[3];
        const std::string name = StringAt(body, 6);
        modules(area, [&](ModuleDump& d) {
          // A module with the same id is replaced, so an id occurs once in the area's dump.
          std::erase_if(d.modules, [&](const ModuleEntry& e) { return e.id == module; });
          d.modules.push_back(ModuleEntry{type, module, body[4], body[5]});
        });
        // A type without known parameters gets no entry. For the others the new values all start
        // at 0, one for each maximum in the table.
        if (const auto* maxima = fTypes.Find(type); maxima && !maxima->empty())
          params(area, [&](ParamDump& d) { d.modules[module] = ParamEntry{type, Bytes(maxima->size(), 0)}; });
        names(area, [&](NameDump& d) { d.names[module] = name; });
        break;
      }
      case id::kModuleDelete: {
        const unsigned char area = body[1] ? 1 : 0, module = body[2];
        // The module must leave all five dumps. A cable left behind would point to a missing
        // module, and old names or data would come back with a new module of the same id.
        modules(area,
                [&](ModuleDump& d) { std::erase_if(d.modules, [&](const ModuleEntry& e) { return e.id == module; }); });
        params(area, [&](ParamDump& d) { d.modules.erase(module); });
        names(area, [&](NameDump& d) { d.names.erase(module); });
        custom(area, [&](CustomDump& d) { d.data.erase(module); });
        cables(area, [&](CableDump& d) {
          std::erase_if(d.cables, [&](const Cable& c) { return c.fromModule == module || c.toModule == module; });
        });
        break;
      }
      case id::kModuleName:
        names(body[1] ? 1 : 0, [&](NameDump& d) { d.names[body[2]] = StringAt(body, 3); });
        break;
      case id::kModuleMove:
        modules(body[1] ? 1 : 0, [&](ModuleDump& d) {
          for (ModuleEntry& e : d.modules)
            if (e.id == body[2]) e.x = body[3], e.y = body[4];
        });
        break;
      case id::kCableConnect: {
        // The first byte packs colour and area: 0x1D has colour 5 in its low three bits and area 1
        // in bit 3.
        const Cable cable = MakeCable(body[1] & 0x07, body[2], body[3], body[4], body[5]);
        cables((body[1] >> 3) & 1, [&](CableDump& d) { d.cables.push_back(cable); });
        break;
      }
      case id::kCableDelete:
      case id::kCableRecolor: {
        // The area sits in bit 0 of a delete but in bit 3 of a recolour, where the low three bits
        // are taken by the new colour.
        const unsigned char area = m == id::kCableDelete ? (body[1] & 1) : ((body[1] >> 3) & 1);
        cables(area, [&](CableDump& d) {
          for (auto it = d.cables.begin(); it != d.cables.end(); ++it) {
            if (!SameCable(*it, body[2], body[3] & 0x3F, body[3] & 0x40, body[4], body[5] & 0x3F, body[5] & 0x40))
              continue;
            if (m == id::kCableDelete)
              d.cables.erase(it);
            else
              it->color = body[1] & 0x07;
            // One edit touches one cable, the first that fits. Leaving the loop is also required
            // after erase, which makes the iterator invalid.
            break;
          }
        });
        break;
      }
      case id::kCustomData:
        // The data begins at the fifth byte, after the id, the area, the module and one byte that
        // is not looked at here.
        custom(body[1] ? 1 : 0, [&](CustomDump& d) { d.data[body[2]] = Bytes(body.begin() + 4, body.end()); });
        break;
      case id::kKnobAssign:
        knobs([&](KnobMap& k) {
          // Knob and context share a byte: 0x25 is knob 5 in its low five bits and context 1 in
          // the two bits above.
          const unsigned knob = body[3] & 0x1F;
          if (knob < k.knobs.size())
            k.knobs[knob] = ParamRef{static_cast<unsigned char>((body[3] >> 5) & 3), body[1], body[2]};
        });
        break;
      case id::kKnobDeassign:
        knobs([&](KnobMap& k) {
          if ((body[1] & 0x1F) < k.knobs.size()) k.knobs[body[1] & 0x1F].reset();
        });
        break;
      case id::kCtrlAssign:
        ctrls([&](CtrlMap& c) {
          const ParamRef ref{body[1], body[2], body[3]};
          // A controller drives one parameter and a parameter has one controller. With 7 on P and
          // 10 on Q, assigning 7 to Q removes both old entries before the new one is added.
          std::erase_if(c.entries, [&](const CtrlEntry& e) { return e.ctrl == (body[4] & 0x7F) || e.param == ref; });
          c.entries.push_back(CtrlEntry{static_cast<unsigned char>(body[4] & 0x7F), ref});
        });
        break;
      case id::kCtrlDeassign:
        ctrls([&](CtrlMap& c) {
          std::erase_if(c.entries, [&](const CtrlEntry& e) { return e.ctrl == (body[1] & 0x7F); });
        });
        break;
      case id::kMorphChange:
        // The range is sent as magnitude and sign, so 20 with a sign byte of 1 becomes -20. A
        // parameter that is in no morph group is left alone.
        morphs([&](MorphMap& map) {
          for (MorphEntry& e : map.entries)
            if (e.voiceArea == (body[1] != 0) && e.module == body[2] && e.param == body[3])
              e.range = body[5] ? -static_cast<int>(body[4]) : body[4];
        });
        break;
      case id::kMorphAssign:
        morphs([&](MorphMap& map) {
          const bool voice = body[1] & 1;
          // A parameter belongs to one morph group at a time, so its old assignment goes first. A
          // group number of 4 or more then adds nothing, which makes the molecule a removal.
          std::erase_if(map.entries, [&](const MorphEntry& e) {
            return e.voiceArea == voice && e.module == body[2] && e.param == body[3];
          });
          if (body[4] < 4)
            map.entries.push_back(
                MorphEntry{voice, body[2], body[3], body[4], body[6] ? -static_cast<int>(body[5]) : body[5]});
        });
        break;
      case id::kMorphKeyboardAssign:
        morphs([&](MorphMap& map) {
          if (body[1] < 4) map.keyboard[body[1]] = body[2] & 3;
        });
        break;
      // An area's dump outside a download adds what it holds, as the
      // editor's own patch takes it: a drop or paste sends the dumps of the
      // new modules alone, and the area's other modules stay.
      case id::kModuleDump: {
        const ModuleDump in = DecodeModuleDump(body);
        modules(in.area, [&](ModuleDump& d) {
          for (const ModuleEntry& e : in.modules) {
            // An arriving module takes the place of one with the same id instead of standing
            // beside it.
            std::erase_if(d.modules, [&](const ModuleEntry& old) { return old.id == e.id; });
            d.modules.push_back(e);
          }
        });
        break;
      }
      case id::kModuleParamDump: {
        const ParamDump in = DecodeParamDump(body, fTypes);
        params(in.area, [&](ParamDump& d) { Overwrite(d.modules, in.modules); });
        break;
      }
      case id::kModuleNameDump: {
        const NameDump in = DecodeNameDump(body);
        names(in.area, [&](NameDump& d) { Overwrite(d.names, in.names); });
        break;
      }
      case id::kModuleCustomDataDump: {
        const CustomDump in = DecodeCustomDump(body);
        custom(in.area, [&](CustomDump& d) { Overwrite(d.data, in.data); });
        break;
      }
      case id::kCableDump: {
        const CableDump in = DecodeCableDump(body);
        cables(in.area, [&](CableDump& d) {
          // Cables have no id to replace by, so an equal one already present is kept and not added
          // twice.
          for (const Cable& c : in.cables)
            if (std::find(d.cables.begin(), d.cables.end(), c) == d.cables.end()) d.cables.push_back(c);
        });
        break;
      }
      default:
        // The remaining patch dumps have no merging rule and are stored whole in place of what was
        // there. Unknown molecules are ignored.
        if (IsPatchDump(m)) patch.Store(body);
        break;
    }
  } catch (const DecodeError&) {
    // A stored dump the edit cannot read: the edit is lost, as on a
    // confused instrument; the log still holds it.
  }
}

// ---------------------------------------------------------------------------
// Sending

std::optional<unsigned char> SimSynth::StampFor(int slot, const std::vector<Bytes>& bodies) const {
  // The first molecule decides for the whole message. Without a stamp the frame is marked as
  // having no session and FrameBodies writes a count in the same field.
  if (!bodies.empty() && IsPatchKind(bodies[0][0]) && slot < fState.SlotCount()) return fState.slots[slot].session;
  return std::nullopt;
}

// Shares the molecules out over as many messages as the payload limit needs. The first one has the
// begin flag; the last has the end flag only if the caller calls the answer complete.
std::vector<Bytes> SimSynth::FrameBodies(unsigned char slot, const std::vector<Bytes>& bodies, bool complete,
                                         std::optional<unsigned char> session, bool oneMessage) const {
  std::vector<std::vector<const Bytes*>> groups(1);
  size_t size = 0;
  for (const Bytes& body : bodies) {
    // A molecule is not cut: one larger than the limit travels alone. With a limit of 100,
    // molecules of 60, 50 and 30 bytes become one message of 60 and one of 80.
    if (!oneMessage && !groups.back().empty() && size + body.size() > fMaxPayload) groups.emplace_back(), size = 0;
    groups.back().push_back(&body);
    size += body.size();
  }
  // Static because the groups hold pointers, which must stay valid until the payload is built.
  static const Bytes kAckOnly{id::kAck};
  if (groups.back().empty()) groups.back().push_back(&kAckOnly);
  std::vector<Bytes> messages;
  for (size_t g = 0; g < groups.size(); ++g) {
    FrameInfo info;
    info.slot = slot & frame::kSlotMask;
    info.begin = g == 0;
    info.end = complete && g + 1 == groups.size();
    info.checksum = true;
    Bytes payload;
    size_t count = 0;
    for (const Bytes* body : groups[g]) {
      payload.insert(payload.end(), body->begin(), body->end());
      // Acknowledgements and exceptions are not counted, and they do not make the frame coded; one
      // other molecule that needs coding is enough for that.
      if ((*body)[0] != id::kAck && (*body)[0] != id::kException) {
        ++count;
        info.coded = info.coded || NeedsCoding((*body)[0]);
      }
    }
    info.voidSession = !session.has_value();
    // One field serves two purposes: the session when there is one, otherwise the number of
    // molecules, held at 63 at most.
    info.sessionOrCount = static_cast<unsigned char>(session ? *session : std::min<size_t>(count, 63));
    messages.push_back(Pack(payload, info));
  }
  return messages;
}

void SimSynth::Deliver(Answer answer, int firstId, bool versionAnswer, const Bytes& versionBytes) {
  // The request has already been carried out by now, so a fault changes what the editor hears and
  // not what the synthesizer did.
  const std::vector<FaultRule> struck = fFaults.Strike(fAnswered, firstId);
  auto find = [&](Fault f) -> const FaultRule* {
    for (const FaultRule& r : struck)
      if (r.fault == f) return &r;
    return nullptr;
  };
  if (find(Fault::kPortsGone)) {
    fGone = true;
    // Answers still waiting are lost with the ports, and from here on SendNow sends nothing and
    // HandleMessage only logs.
    fPending.clear();
    if (fPortsGone) fPortsGone();
    return;
  }
  if (find(Fault::kNoAnswer)) return;

  std::vector<Bytes> messages;
  if (versionAnswer) {
    messages.push_back(versionBytes);
  } else {
    // The order of these faults matters when several strike: an error answer replaces the emptied
    // or full one, the reversal follows, and the unknown id is put in front after it, so it stays
    // first.
    if (find(Fault::kAckWithoutData)) answer.bodies.clear(), answer.error = false;
    if (const FaultRule* r = find(Fault::kErrorAnswer)) answer.bodies = {Bytes{id::kException, r->code}};
    if (find(Fault::kOutOfOrder)) std::reverse(answer.bodies.begin(), answer.bodies.end());
    if (const FaultRule* r = find(Fault::kUnknownId)) answer.bodies.insert(answer.bodies.begin(), Bytes{r->unknownId});
    unsigned char slot = answer.slot;
    // The one-slot model names slot 1; a four-slot model has no slot beyond
    // and names the next slot instead of the one asked.
    if (find(Fault::kSlotBeyondModel))
      slot = static_cast<unsigned char>(fState.SlotCount() < 4 ? fState.SlotCount() : (answer.slot + 1) & 3);
    // Taken from the altered molecules and from the slot really asked, even when the message is
    // about to name another slot.
    std::optional<unsigned char> session = StampFor(answer.slot, answer.bodies);
    if (find(Fault::kWrongSession))
      session = (fState.slots[std::min<int>(answer.slot, fState.SlotCount() - 1)].session + 1) & 0x3F;
    // What the synthesizer starts itself is sent ahead of the answer and without the end flag, so
    // it does not look like the answer's completion.
    if (!answer.initiated.empty())
      messages = FrameBodies(slot, answer.initiated, false, StampFor(answer.slot, answer.initiated));
    for (Bytes& m : FrameBodies(slot, answer.bodies, !find(Fault::kNoAnswerComplete), session, answer.oneMessage))
      messages.push_back(std::move(m));
  }

  // The faults below strike the last message only; the earlier ones of the same answer arrive
  // intact.
  Bytes& last = messages.back();
  const bool hasChecksum = !versionAnswer && (last[2] & frame::kChecksum);
  // The checksum is the byte before the closing 0xF7. Adding 1 within seven bits makes it wrong in
  // every case while it remains a data byte.
  if (find(Fault::kBadChecksum) && hasChecksum) last[last.size() - 2] = (last[last.size() - 2] + 1) & 0x7F;
  if (find(Fault::kMissingChecksum) && hasChecksum) {
    // The flag is cleared together with the byte, so the message is still a well-formed frame,
    // only one without a checksum.
    last.erase(last.end() - 2);
    last[2] &= static_cast<unsigned char>(~frame::kChecksum);
  }
  // Half the bytes are kept, so the closing 0xF7 is gone and the receiver sees a message that does
  // not end.
  if (find(Fault::kCutMessage)) last.resize(last.size() / 2);
  const size_t splitAt = find(Fault::kSplitMessage) ? last.size() / 2 : 0;

  const FaultRule* late = find(Fault::kLate);
  const int32_t due = NowMS() + static_cast<int32_t>(late ? late->delayMS : 0);
  std::vector<int32_t> rounds{due};
  // A round is the whole set of messages. A duplicate has the same time and is queued behind the
  // first, so messages A and B go out as A, B, A, B; an echo follows by its own delay.
  if (find(Fault::kDuplicate)) rounds.push_back(due);
  if (const FaultRule* echo = find(Fault::kEcho)) rounds.push_back(due + static_cast<int32_t>(echo->delayMS));
  for (int32_t at : rounds)
    for (size_t i = 0; i < messages.size(); ++i)
      Queue(Outgoing{at, messages[i], i + 1 == messages.size() ? splitAt : 0});
  // Answers without a delay leave now, before the next received message is handled, unless they
  // have to wait behind a late one.
  FlushDue();
}

void SimSynth::SendOwn(int slot, const std::vector<Bytes>& bodies) {
  // These messages are not answers: they carry no end flag, meet no faults and pass by the pending
  // queue, so they may leave before an answer that is still being held back.
  for (const Bytes& message : FrameBodies(static_cast<unsigned char>(slot), bodies, false, StampFor(slot, bodies)))
    SendNow(message);
}

// ---------------------------------------------------------------------------
// Preparing and inspecting

void SimSynth::SetSlotPatch(int slot, const std::string& name, const std::vector<Bytes>& bodies) {
  PatchContent& patch = fState.slots.at(slot).patch;
  // Cleared first, because storing alone would leave the old patch's other dumps in place.
  patch.Clear();
  patch.name = name;
  for (const Bytes& body : bodies) patch.Store(body);
  NewSession(slot);
}

void SimSynth::SetFlashPatch(int bank, int program, const std::string& name, const std::vector<Bytes>& bodies) {
  PatchContent patch;
  for (const Bytes& body : bodies) patch.Store(body);
  // Memory protection and the full flag do not apply here, and the editor is told nothing.
  StoreFlash(bank, program, name, patch);
}

void SimSynth::ClearFlash(int bank, int program) { fState.banks.at(bank).at(program) = FlashEntry{}; }

std::vector<FlashName> SimSynth::FlashNames() const {
  std::vector<FlashName> names;
  for (int b = 0; b < fState.BankCount(); ++b)
    for (int p = 0; p < kProgramsPerBank; ++p)
      if (fState.banks[b][p].used)
        names.push_back(
            FlashName{static_cast<unsigned char>(b), static_cast<unsigned char>(p), fState.banks[b][p].name});
  return names;
}

namespace {
// The reading counterpart of Edit: the decoded dump, or an empty one with its area set when
// nothing is stored. A dump that cannot be decoded throws DecodeError to the caller here, whereas
// ApplyEdit catches it.
template <typename T, typename D>
T Stored(const PatchContent& patch, unsigned char moleculeId, unsigned char area, D decode) {
  if (const Bytes* body = patch.Find(moleculeId, area)) return decode(*body);
  T empty{};
  if constexpr (requires { empty.area; }) empty.area = area;
  return empty;
}
}  // namespace

ModuleDump SimSynth::SlotModules(int slot, unsigned char area) const {
  return Stored<ModuleDump>(SlotPatch(slot), id::kModuleDump, area, DecodeModuleDump);
}
ParamDump SimSynth::SlotParams(int slot, unsigned char area) const {
  return Stored<ParamDump>(SlotPatch(slot), id::kModuleParamDump, area,
                           [&](const Bytes& b) { return DecodeParamDump(b, fTypes); });
}
NameDump SimSynth::SlotNames(int slot, unsigned char area) const {
  return Stored<NameDump>(SlotPatch(slot), id::kModuleNameDump, area, DecodeNameDump);
}
CableDump SimSynth::SlotCables(int slot, unsigned char area) const {
  return Stored<CableDump>(SlotPatch(slot), id::kCableDump, area, DecodeCableDump);
}
CustomDump SimSynth::SlotCustomData(int slot, unsigned char area) const {
  return Stored<CustomDump>(SlotPatch(slot), id::kModuleCustomDataDump, area, DecodeCustomDump);
}
KnobMap SimSynth::SlotKnobs(int slot) const {
  return Stored<KnobMap>(SlotPatch(slot), id::kKnobMapDump, 0, DecodeKnobMap);
}
CtrlMap SimSynth::SlotCtrls(int slot) const {
  return Stored<CtrlMap>(SlotPatch(slot), id::kCtrlMapDump, 0, DecodeCtrlMap);
}
MorphMap SimSynth::SlotMorphs(int slot) const {
  return Stored<MorphMap>(SlotPatch(slot), id::kMorphMapDump, 0, DecodeMorphMap);
}
PatchHeader SimSynth::SlotHeader(int slot) const {
  return Stored<PatchHeader>(SlotPatch(slot), id::kPatchHeaderDump, 0, DecodePatchHeader);
}

// ---------------------------------------------------------------------------
// The front panel

void SimSynth::FrontPanelParamChange(int slot, unsigned char context, unsigned char module, unsigned char param,
                                     unsigned char value) {
  // The same molecule is applied and sent, so the simulated patch and the editor learn of one and
  // the same change.
  const Bytes body{id::kParamChange, context, module, param, value};
  ApplyEdit(slot, body);
  SendOwn(slot, {body});
}

void SimSynth::FrontPanelMorphChange(int slot, unsigned char area, unsigned char module, unsigned char param,
                                     int range) {
  // Magnitude and sign are sent apart, as ApplyEdit reads them: a range of -20 becomes 20 and 1.
  const Bytes body{id::kMorphChange,
                   area,
                   module,
                   param,
                   static_cast<unsigned char>(std::abs(range) & 0x7F),
                   static_cast<unsigned char>(range < 0 ? 1 : 0)};
  ApplyEdit(slot, body);
  SendOwn(slot, {body});
}

void SimSynth::FrontPanelKnobAssign(int slot, unsigned char knob, const ParamRef& param) {
  // Packs context and knob the way the edit unpacks them: context 1 and knob 5 give 0x25.
  const Bytes body{id::kKnobAssign, param.module, param.param,
                   static_cast<unsigned char>(((param.context & 3) << 5) | (knob & 0x1F))};
  ApplyEdit(slot, body);
  SendOwn(slot, {body});
}

void SimSynth::FrontPanelModuleNew(int slot, unsigned char area, const ModuleEntry& module, const std::string& name) {
  Bytes body{id::kModuleNew, module.type, area, module.id, module.x, module.y};
  for (size_t i = 0; i < std::min<size_t>(name.size(), 16); ++i) body.push_back(name[i] & 0x7F);
  // Only a name shorter than 16 characters gets a terminator; StringAt stops at 16 by itself.
  if (name.size() < 16) body.push_back(0);
  ApplyEdit(slot, body);
  // Dumps add what they hold: they carry the new module alone, as one
  // holding the area's other modules too would add those twice.
  std::vector<Bytes> dumps{Encode(ModuleDump{area, {module}})};
  // Read back after the edit, so the values sent are those the edit gave the module; a type
  // without parameters has no entry and sends no such dump.
  const ParamDump params = SlotParams(slot, area);
  if (auto it = params.modules.find(module.id); it != params.modules.end())
    dumps.push_back(Encode(ParamDump{area, {*it}}, fTypes));
  const NameDump names = SlotNames(slot, area);
  if (auto it = names.names.find(module.id); it != names.names.end())
    dumps.push_back(Encode(NameDump{area, {*it}}));
  SendOwn(slot, dumps);
}

void SimSynth::FrontPanelModuleDelete(int slot, unsigned char area, unsigned char module) {
  ApplyEdit(slot, Bytes{id::kModuleDelete, area, module});
  std::vector<Bytes> dumps;
  // The area's dumps are sent whole, as they stand after the removal, and a kind that is not
  // stored is left out.
  for (unsigned char m : {id::kModuleDump, id::kCableDump, id::kModuleParamDump, id::kModuleNameDump})
    if (const Bytes* p = SlotPatch(slot).Find(m, area)) dumps.push_back(*p);
  SendOwn(slot, dumps);
}

void SimSynth::FrontPanelCableConnect(int slot, unsigned char area, const Cable& c) {
  ApplyEdit(slot,
            Bytes{id::kCableConnect, static_cast<unsigned char>(0x10 | (area << 3) | (c.color & 7)), c.fromModule,
                  static_cast<unsigned char>(c.fromConnector | (c.fromOutput ? 0x40 : 0)), c.toModule, c.toConnector});
  // The new cable alone (it was stored last), for the reason above.
  const CableDump cables = SlotCables(slot, area);
  if (!cables.cables.empty()) SendOwn(slot, {Encode(CableDump{area, {cables.cables.back()}})});
}

void SimSynth::FrontPanelCableDelete(int slot, unsigned char area, const Cable& c) {
  ApplyEdit(slot,
            Bytes{id::kCableDelete, static_cast<unsigned char>(0x02 | area), c.fromModule,
                  static_cast<unsigned char>(c.fromConnector | (c.fromOutput ? 0x40 : 0)), c.toModule, c.toConnector});
  // The lookup finds a dump even if the area had no cables before: the edit stores its result in
  // any case, an empty list included.
  SendOwn(slot, {*SlotPatch(slot).Find(id::kCableDump, area)});
}

void SimSynth::FrontPanelLoad(int slot, int bank, int program) {
  fState.slots.at(slot).patch = Flash(bank, program).patch;
  NewSession(slot);
  // The release is sent after the new session is set, so the editor is given the number its next
  // edits must carry.
  SendOwn(slot, {Bytes{id::kSessionPatchRelease, static_cast<unsigned char>(slot), fState.slots[slot].session}});
}

void SimSynth::SendSlotFocus(unsigned char slot) {
  // Values of 4 and above are all kept as 4 and sent as 0x04, the form HandleBubble reads back.
  fState.focus = slot >= 4 ? 4 : slot;
  SendOwn(0, {Bytes{id::kSlotFocusDump, static_cast<unsigned char>(slot >= 4 ? 0x04 : slot)}});
}

void SimSynth::SendSlotSelection() {
  Answer answer;
  AnswerRequest(0, Bytes{id::kSlotSelectionRequest}, answer);
  SendOwn(0, answer.bodies);
}

void SimSynth::SendSynthSettings() { SendOwn(0, {Encode(fState.settings)}); }

void SimSynth::SendVoices() {
  Answer answer;
  AnswerRequest(0, Bytes{id::kVoicesRequest}, answer);
  SendOwn(0, answer.bodies);
}

void SimSynth::SendLedDual(int slot, unsigned char first, const std::vector<unsigned char>& values) {
  Bytes payload{id::kBlinkDual, first};
  for (size_t i = 0; i < values.size(); ++i) {
    // Three values of two bits share a data byte, the first in the lowest bits: 1, 2 and 3 give 1
    // + 8 + 48 = 57. A fourth value opens a new byte, and each byte stays below 0x80.
    if (i % 3 == 0) payload.push_back(0);
    payload.back() |= static_cast<unsigned char>((values[i] & 3) << (2 * (i % 3)));
  }
  FrameInfo info;
  info.slot = static_cast<unsigned char>(slot);
  info.end = false;
  SendNow(Pack(payload, info));
}

void SimSynth::SendLedMulti(int slot, unsigned char first, const std::vector<unsigned>& values) {
  Bytes payload{id::kBlinkMulti, first};
  // Each value takes two data bytes, low seven bits first: 300 is sent as 44 and 2. Bits above the
  // fourteenth are dropped.
  for (unsigned v : values) payload.push_back(v & 0x7F), payload.push_back((v >> 7) & 0x7F);
  FrameInfo info;
  info.slot = static_cast<unsigned char>(slot);
  info.end = false;
  SendNow(Pack(payload, info));
}

}  // namespace simsynth
