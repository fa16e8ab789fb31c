// probeSofaFile: reads an HRTF set once in a child process, to learn whether reading it here is
// safe. libmysofa trusts its input: on some malformed files it reads past the end for ever or
// crashes. The child (forked from the calling thread, which alone runs in it) opens the set as
// HrtfSet does and ends; a child that crashes, refuses the file or is still reading after
// `seconds` (it is then killed) makes the file unusable here, without harm to the process. The
// reading is deterministic, so a file the child read in time is read in time again. Call from any
// thread but the audio thread (it forks and waits); one line naming the file on failure.
#pragma once

#include <string>

namespace VelmoraMonitor {

constexpr double kSofaProbeSeconds = 5.0;

// Throws UnusableSet when the file cannot be read safely.
void probeSofaFile(const std::string& path, double seconds = kSofaProbeSeconds);

}  // namespace VelmoraMonitor
