// MonitorStateBlob: the monitor's state blob written byte by byte as the plug-in writes it, for
// the tests that hand a state to the monitor (a set named, a blob that lies). Test code only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The word that opens the monitor's state blob, and its parameters' defaults in the blob's order:
// Gain, Yaw, Equaliser on, "normal" (the meters are not kept).
constexpr uint64_t kMonitorStateVersion = 0x566d6f6e00000001ull;
extern const std::vector<double> kMonitorDefaults;

// A blob as the monitor writes it; pathLengthChange makes the path's length word lie.
std::vector<uint8_t> monitorBlob(uint64_t version, const std::vector<double>& values, int16_t bypass,
                                 const std::string& path, int64_t pathLengthChange = 0);
// The monitor's blob with the defaults, naming `path` as its HRTF set.
std::vector<uint8_t> stateNaming(const std::string& path);
