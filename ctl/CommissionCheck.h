// The check step of a commissioning run: analog inputs and the temperature
// against limits (averaged over the plan's readings), the digital inputs and
// the status register against masks, and the outputs through the jig's
// loopback. Every measurement keeps its own outcome; one outside its limits
// fails the step, a failed exchange makes it an error, Ctrl-C aborts it.
#pragma once

#include "ctl/CommissionPlan.h"
#include "ctl/CommissionStep.h"
#include "ctl/Interrupt.h"
#include "session/Session.h"

namespace commission {

StepResult RunCheck(Session& s, const CheckStep& check, Interrupt& interrupt);

}  // namespace commission
