// The run loop's one hook for what watches the machine between instructions
// (the Z80 monitor's breakpoints).  The loop calls it only while
// Machine::Observer is set, so a machine without one pays nothing for it.
#pragma once

namespace lumidrax {

class Machine;

class PassObserver {
   public:
    virtual ~PassObserver() = default;
    // After every pass: PC points at the next instruction and InstCount has
    // counted this one.  Stopping the machine is setting RunState to 0.
    virtual void AfterPass(Machine& machine) = 0;
};

}  // namespace lumidrax
