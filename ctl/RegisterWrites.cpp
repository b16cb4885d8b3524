#include "ctl/RegisterWrites.h"

#include "config/RegisterMap.h"

namespace {

// The write still due of the address/rate pair when one of the two is done
// and the other is among writes[from...]: a module left with only one of
// them new answers at neither the old pair nor the new one.
std::optional<size_t> PairPartner(const std::vector<RegisterWrite>& writes,
                                  const std::vector<RegisterWrite>& done, size_t from) {
  int address = 0, rate = 0;
  for (const RegisterWrite& w : done) {
    address += w.reg == regs::kAddress;
    rate += w.reg == regs::kBaudCode;
  }
  if ((address > 0) == (rate > 0)) return std::nullopt;
  const uint8_t partner = address > 0 ? regs::kBaudCode : regs::kAddress;
  for (size_t i = from; i < writes.size(); ++i) {
    if (writes[i].reg == partner) return i;
  }
  return std::nullopt;
}

}  // namespace

WriteOutcome WriteAll(const ModuleTarget& target, const std::vector<RegisterWrite>& writes,
                      Interrupt& stop) {
  WriteOutcome o;
  for (size_t i = 0; i < writes.size(); ++i) {
    size_t next = i;
    if (stop.Requested()) {
      o.interrupted = true;
      const auto partner = PairPartner(writes, o.verified, i);
      if (!partner) break;
      next = *partner;
      i = writes.size();  // the partner is the last
    }
    o.failure = WriteVerified(target, writes[next].reg, writes[next].value);
    if (!o.failure.Ok()) {
      o.failed = writes[next];
      break;
    }
    o.verified.push_back(writes[next]);
  }
  return o;
}

WriteOutcome WriteAll(const ModuleTarget& target, const std::vector<RegisterWrite>& writes) {
  Interrupt stop({SIGINT, SIGTERM, SIGHUP});
  return WriteAll(target, writes, stop);
}
