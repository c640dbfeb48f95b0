#pragma once

namespace fog {

// Resident memory in kB, as the system reports it (/proc/PID/status), of this process or of
// another; 0 where it cannot be read.
class ResidentMemory {
public:
    static long OfThisProcess();
    static long OfProcess(int pid);
};

}  // namespace fog
