/*
 * Joins the four version parts, in array order, into labelled or dotted text.
 */
#include "FileVersion.h"

namespace kelvane::version {

std::string VersionText(const FileVersion& version) {
    return "Version " + std::to_string(version[0]) + "." + std::to_string(version[1]) +
           "  Release " + std::to_string(version[2]) + "  Build " + std::to_string(version[3]);
}

std::string DottedVersion(const FileVersion& version) {
    // Numbers are not padded: {1, 0, 12, 7} gives 1.0.12.7.
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + "." + std::to_string(version[3]);
}

} // namespace kelvane::version
