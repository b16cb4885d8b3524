/*
 * Compares two register images, sorts each differing register into those to write and those the
 * module keeps, and turns that plan into text lines. PlanRestore decides; DifferenceLines only
 * regroups its result. It must be given the same two images, as it reads the values from them and
 * not from the plan.
 */
#include "ctl/RestorePlan.h"

#include "config/RegisterMap.h"
#include "ctl/ConfigKeys.h"
#include "ctl/CtlTexts.h"

namespace {

using namespace texts::ctl;

void AddLines(QStringList& lines, const std::vector<uint8_t>& regs, const RegisterImage& module,
              const RegisterImage& backup, const QString& suffix) {
  for (const KeyRegisters& g : GroupByKey(regs)) {
    lines << kDifference.arg(RegistersLabel(g.key, g.regs), GroupValueText(g, module),
                             GroupValueText(g, backup)) +
                 suffix;
  }
}

}  // namespace

RestorePlan PlanRestore(const RegisterImage& module, const RegisterImage& backup,
                        RestoreOptions options) {
  RestorePlan plan;
  for (int r = 0; r < kRegisterCount; ++r) {
    const auto reg = static_cast<uint8_t>(r);
    if (module[reg] == backup[reg]) continue;
    const RegisterChange change{reg, module[reg], backup[reg]};
    // The address test comes first, so a register that is both kinds counts as kept for its
    // address; with keepAddress off it still has to pass the calibration test.
    if (options.keepAddress && (reg == regs::kAddress || reg == regs::kBaudCode)) {
      plan.kept.push_back({change, KeptChange::Why::kAddress});
    } else if (!options.withCalibration && IsCalibrationRegister(reg)) {
      plan.kept.push_back({change, KeptChange::Why::kCalibration});
    } else {
      plan.writes.push_back(change);
    }
  }
  return plan;
}

QStringList DifferenceLines(const RegisterImage& module, const RegisterImage& backup,
                            const RestorePlan& plan) {
  std::vector<uint8_t> written, keptCalibration, keptAddress;
  for (const RegisterChange& c : plan.writes) written.push_back(c.reg);
  for (const KeptChange& k : plan.kept)
    (k.why == KeptChange::Why::kCalibration ? keptCalibration : keptAddress)
        .push_back(k.change.reg);
  QStringList lines;
  // Each list is grouped on its own, so a key with registers in two lists gets a line in each.
  AddLines(lines, written, module, backup, QString());
  AddLines(lines, keptAddress, module, backup, kKeptAddress);
  AddLines(lines, keptCalibration, module, backup, kKeptCalibration);
  return lines;
}
