/*
 * Builds the monitor's saved state byte by byte, so that tests can hand the plug-in states it did
 * not write itself. Numbers are written lowest byte first, whatever the machine's own order.
 */
#include "MonitorStateBlob.h"

#include <cstring>

const std::vector<double> kMonitorDefaults = {0.0, 0.0, 1.0, 3.0};

std::vector<uint8_t> monitorBlob(uint64_t version, const std::vector<double>& values, int16_t bypass,
                                 const std::string& path, int64_t pathLengthChange)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>((version >> (8 * i)) & 0xFF));
    for (double v : values) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
    }
    bytes.push_back(static_cast<uint8_t>(bypass & 0xFF));
    bytes.push_back(static_cast<uint8_t>((bypass >> 8) & 0xFF));
    // Only the stated path length takes the change; the trailer size counts the real bytes. For a
    // path of 2 characters and a change of 5, the trailer says 6 and the length 7.
    const auto pathLength = static_cast<uint32_t>(static_cast<int64_t>(path.size()) + pathLengthChange);
    const uint32_t trailer = 4 + static_cast<uint32_t>(path.size());
    for (uint32_t word : {trailer, pathLength})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>((word >> (8 * i)) & 0xFF));
    bytes.insert(bytes.end(), path.begin(), path.end());
    return bytes;
}

std::vector<uint8_t> stateNaming(const std::string& path)
{
    return monitorBlob(kMonitorStateVersion, kMonitorDefaults, 0, path);
}
