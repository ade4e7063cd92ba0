#pragma once
// Bubbles to framed messages and framed messages back to bubbles, for one
// synthesizer.
//
// Outgoing there are three queues: real-time messages (sent at once, never
// answered), cleaner messages (background synchronisation, re-sent on a
// time-out or checksum error) and user messages (a user action, never
// re-sent). At most one answered message is outstanding. While a user
// bubble is on its way or awaits its last answer the port is locked.
//
// Incoming, a message is read into a result bubble: the answer to the
// outstanding request (gathered over every piece of the request bubble),
// or data the synthesizer sent on its own.
//
// Main thread only.

#include <cstdint>
#include <list>
#include <memory>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/Port/PortMessage.h"

class CRawSysex;
class CSynthPort;

class CBubblePort {
 public:
  enum EResponseSource : uint8_t { kNone = 0, kUserBubble = 1, kCleanerBubble = 2 };

  // Size of the buffer one outgoing bubble is written into.
  static constexpr int32_t kCommandStreamLength = 8192;
  // Most payload bytes (before 8-to-7 coding) in one outgoing message.
  static constexpr int32_t kBubblePortOutMaxUnexpandedSysexSize = 166;
  // Size of the buffer one received message is unpacked into.
  static constexpr int32_t kBubblePortInMaxExpandedSysexSize = 7159;

  explicit CBubblePort(CSynthPort& port);
  ~CBubblePort();
  CBubblePort(const CBubblePort&) = delete;
  CBubblePort& operator=(const CBubblePort&) = delete;

  // Each throws XMStreamOverflow when the molecules do not fit the command
  // stream; nothing of that bubble is queued then.
  void SendUserBubble(const CBubble& bubble);
  void SendCleanerBubble(const CBubble& bubble);
  void SendRealTimeBubble(const CBubble& bubble);
  void SendPendingMessages();

  // A message that completes the answer to the outstanding request; true
  // when the whole result is in GetRequestDataResult. Throws XMHostMidi
  // (the synthesizer's error report), XMUnregisteredMolecule,
  // XMMalformedMolecule or XMStreamOverflow on bad input.
  bool HandleRequestedData(CRawSysex* message);
  CBubble& GetRequestDataResult() { return fRequestResult; }
  void ClearRequestResultBubble() { ClearResultBubble(fRequestResult); }

  // A message the synthesizer sent on its own, read into a fresh bubble.
  CBubble& BuildBubbleFromSynthInitiatedData(CRawSysex* message);
  void ClearSynthInitiatedResultBubble() { ClearResultBubble(fSynthInitiatedData); }

  // Sends the last cleaner message again; false (nothing sent) otherwise.
  bool ReSendMessages();
  bool IsLocked() const { return fLocked; }
  EResponseSource GetExpectedResponse() const { return fExpectResponseFrom; }

 private:
  using TMessageList = std::list<std::unique_ptr<CPortMessage>>;

  void GenerateMessages(const CBubble& bubble, TMessageList& list);
  void GenerateRealtimeMessages(const CBubble& bubble, TMessageList& list);
  static void AddMessageToList(const CPortMessage::CMessageInfo& info, TMessageList& list);
  void SendMessages();
  static void AddToResultBubble(CRawSysex& message, CBubble& bubble);
  static void ClearResultBubble(CBubble& bubble);
  void ClearMessages(TMessageList& list);
  static void DeleteFrontMessage(TMessageList& list);
  void RemoveAndSaveFrontMessage(TMessageList& list);
  void DeleteSavedMessage();
  void LockUser();
  void UnLockUser();

  CSynthPort* fPort;
  CBubble fRequestResult;
  CBubble fSynthInitiatedData;
  TMessageList fUserMessages;
  TMessageList fCleanerMessages;
  TMessageList fRealTimeMessages;
  std::unique_ptr<CPortMessage> fSavedMessage;
  EResponseSource fExpectResponseFrom = kNone;
  bool fLocked = false;
};
