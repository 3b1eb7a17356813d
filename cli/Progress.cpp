/*
 * Redraws one line of standard error in place; drawn_ tells Clear whether a bar stands there to be
 * erased.
 */
#include "Progress.h"

#include "Console.h"

#include <cstdio>
#include <string>

namespace kelvane::cli {

Progress::Progress(std::size_t total)
    : total_(total), enabled_(total > 1 && StandardErrorIsTerminal()) {}

Progress::~Progress() {
    Clear();
}

void Progress::Clear() {
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        drawn_ = false;
    }
}

void Progress::Show(std::size_t done) {
    if (!enabled_) {
        return;
    }
    constexpr std::size_t kWidth = 40;
    // With 1 of 3 done, this gives 13 marks and 27 dots; done must stay within total_, or kWidth -
    // filled wraps around.
    const std::size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(stderr, "\r[%s] %zu/%zu", bar.c_str(), done, total_);
    std::fflush(stderr);
    drawn_ = true;
}

} // namespace kelvane::cli
