// The Z80 monitor's debugger: "Debug" with its two breakpoints, and the
// "Screen" and "Border" switches that the main window's redraw follows.
// It is no part of the machine: its owner (the program, the headless
// runner, a test) builds it beside the Machine, and the run loop meets it
// only while "Debug" is ticked, through Machine::Observer.  Build it after
// its Machine, so that it goes first and detaches itself.
//
//   Debugger debugger(machine);
//   debugger.CountBreakOn = true;
//   debugger.CountBreak = 1000;
//   debugger.SetDebugChecks(true);  // the run loop stops after instruction 1000
#pragma once

#include <cstdint>

#include "core/pass_observer.h"

namespace lumidrax {

class Debugger : public PassObserver {
   public:
    explicit Debugger(Machine& machine) : machine_(machine) {}
    ~Debugger() override;
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // "Debug": the run loop checks the breakpoints after every pass while it is on.
    void SetDebugChecks(bool on);
    bool DebugChecks() const;

    bool AddressBreakOn = false;   // "Address"
    int64_t AddressBreak = 65536;  // value of the address box ("65536" never matches)
    bool CountBreakOn = false;     // "Instcount"
    int64_t CountBreak = -1;       // value of the count box ("-1" never matches)
    bool ScreenRender = true;      // "Screen": the redraw renders the picture
    bool BorderRender = true;      // "Border": the redraw paints the border

    // Stops the machine and redraws the monitor when PC reaches the address
    // (before that instruction runs) or InstCount reaches the count.
    void AfterPass(Machine& machine) override;

   private:
    Machine& machine_;
};

}  // namespace lumidrax
