/*
 * Checks a request frame, runs it on the module and applies the faults to the sealed reply. A
 * silent module does not execute the request, but a dropped reply comes after execution, so its
 * writes remain. Requests the module leaves unanswered use up no faults.
 */
#include "simulator/ServeFrame.h"

namespace qr360sim {

std::optional<zframe::Frame> ServeFrame(Module& module, Faults& faults,
                                        const zframe::Frame& request, int& delayMs, bool& noise) {
  delayMs = 0;
  noise = false;
  if (!zframe::CrcOk(request)) return std::nullopt;  // noise on the bus
  if (faults.silent) return std::nullopt;
  const Request rq{request[0],
                   request[1],
                   request[2],
                   {request[3], request[4], request[5], request[6], request[7]}};
  const auto reply = module.Handle(rq);
  if (!reply) return std::nullopt;
  if (faults.drop > 0) {
    --faults.drop;
    return std::nullopt;
  }
  // Byte 3 of the reply is the request's tag, the low byte of its CRC.
  zframe::Frame out =
      zframe::Seal({reply->address, reply->command, reply->status, zframe::TagOf(request),
                    reply->r[0], reply->r[1], reply->r[2], reply->r[3]});
  if (faults.corrupt > 0) {
    --faults.corrupt;
    // Damaging the byte after sealing leaves the CRC that of the undamaged reply.
    out[4] ^= 0x5A;
  }
  if (faults.noise > 0) {
    --faults.noise;
    noise = true;
  }
  if (faults.delayCount > 0) {
    --faults.delayCount;
    delayMs = faults.delayMs;
  }
  return out;
}

}  // namespace qr360sim
