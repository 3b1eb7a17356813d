// Starts a program and waits for it, for Linux and for Windows.
#pragma once

#include <string>
#include <vector>

namespace kelvane::test {

/// Runs program with the arguments, standard input read from the file input (nothing when
/// empty), standard output and error written to the files out and err; its exit status,
/// or -1 when it could not be run or did not exit.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& input, const std::string& out, const std::string& err);

} // namespace kelvane::test
