/*
 * Holds the one creator function for bank transfers in a function-local static, so it can be set
 * during static initialisation too.
 */
#include "portable/Synth/BankTransferABC.h"

namespace {

CBankTransferABC::TCreator& Creator() {
  static CBankTransferABC::TCreator creator;
  return creator;
}

}  // namespace

CBankTransferABC::~CBankTransferABC() = default;

void CBankTransferABC::SetCreator(TCreator creator) { Creator() = std::move(creator); }

CBankTransferABC* CBankTransferABC::Create(CSynth& synth) { return Creator() ? Creator()(synth) : nullptr; }
