#pragma once

#include <ctime>

namespace kb::bench {

// The processor time of the process so far, in milliseconds: on a machine shared with other work
// it shows what a figure would be on a quiet one.
inline double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace kb::bench
