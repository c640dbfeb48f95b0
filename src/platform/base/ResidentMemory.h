#pragma once

namespace fog {

// Resident memory in kB, as the system reports it (/proc/PID/status), of this process or of
// another; 0 where it cannot be read.
class ResidentMemory {
public:
    static long OfThisProcess();
    static long OfProcess(int pid);
    // Of this process's, the pages that are files mapped in (the program, its libraries, mapped
    // fonts): shared with the system's file cache, which can drop them and read them again.
    static long FileBackedOfThisProcess();
};

}  // namespace fog
