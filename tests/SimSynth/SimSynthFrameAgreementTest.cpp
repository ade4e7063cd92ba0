// The simulated synthesizer frames with code of its own; here its frames and
// the editor's are checked against each other on seeded payloads, both ways,
// so a fault in either shows as a disagreement.

#include <gtest/gtest.h>

#include <random>

#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "support/SimSynthCodec.h"

namespace {

using simsynth::Bytes;

// Builds the same random message with the editor's CPortMessage and with the simulator's Pack,
// requires identical bytes, then lets each side read what the other wrote. The settings are drawn
// once and carried over from the editor's info to the simulator's, so both frame the same request.
// The seed is fixed, so a failing round can be repeated.
TEST(SimSynthFrameAgreement, EditorAndSimulatorFrameAlike) {
  std::mt19937 random(5);
  for (int round = 0; round < 400; ++round) {
    const bool coded = random() % 2 == 0;
    const bool realTime = !coded && random() % 4 == 0;
    Bytes payload(1 + random() % 300);
    // Uncoded bytes travel as they are, so they are kept to seven bits.
    for (unsigned char& b : payload) b = static_cast<unsigned char>(random() & (coded ? 0xFF : 0x7F));
    CPortMessage::CMessageInfo info;
    info.fRawData = payload.data();
    info.fSize = static_cast<int32_t>(payload.size());
    info.fChannel = static_cast<unsigned char>(random() % 4);
    info.fRealTime = realTime;
    info.fDo8To7Convert = coded;
    // A real-time message is a whole bubble by itself, so both flags are forced on.
    info.fBubbleBegin = realTime || random() % 2 == 0;
    info.fBubbleEnd = realTime || random() % 2 == 0;
    info.fVoidSession = !realTime && random() % 2 == 0;
    info.fSessionNumber = static_cast<unsigned char>(random() % 64);
    info.fCompleteMoleculeCount = static_cast<unsigned char>(random() % 64);
    const CPortMessage editor(info);
    const Bytes editorBytes(editor.GetData(), editor.GetData() + editor.GetMessageSize());

    simsynth::FrameInfo sim;
    sim.slot = static_cast<unsigned char>(static_cast<int>(info.fChannel));
    sim.begin = info.fBubbleBegin;
    sim.end = info.fBubbleEnd;
    sim.checksum = !realTime;
    sim.coded = coded;
    sim.voidSession = info.fVoidSession;
    // The simulator has one field for a byte that holds either the molecule count or the session
    // number, depending on voidSession.
    sim.sessionOrCount = info.fVoidSession ? info.fCompleteMoleculeCount : info.fSessionNumber;
    const Bytes simBytes = simsynth::Pack(payload, sim);
    ASSERT_EQ(simBytes, editorBytes) << "round " << round;

    // The simulator reads the editor's frame, the editor the simulator's.
    const simsynth::Frame read = simsynth::Unpack(editorBytes);
    EXPECT_EQ(read.payload, payload);
    // A real-time frame has no checksum, and checksumOK is then false.
    EXPECT_EQ(read.checksumOK, !realTime);
    unsigned char unpacked[7159];
    int32_t size = 0;
    ASSERT_TRUE(
        CSysexFrame::Unpack(simBytes.data(), static_cast<int32_t>(simBytes.size()), unpacked, sizeof unpacked, size));
    // Five header bytes stand before the payload and one closing byte after it.
    EXPECT_EQ(Bytes(unpacked + 5, unpacked + size - 1), payload);
    if (!realTime) {
      EXPECT_TRUE(CSysexFrame::IsCheckSumOK(CSysexReference(simBytes.data(), static_cast<int32_t>(simBytes.size()))));
    }
  }
}

}  // namespace
