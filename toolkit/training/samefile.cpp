/*
 * Decides whether two names lead to one file. When both exist, stat's device and inode are
 * compared; when neither exists, the resolved absolute paths are compared.
 */
#include "training/samefile.hpp"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

std::filesystem::path resolved(const std::string& name)
{
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(name, ec);
    // If the absolute path cannot be made, the name is compared as it was given.
    if (ec) return name;
    const std::filesystem::path p = std::filesystem::weakly_canonical(whole, ec);
    // If canonicalising fails, the absolute path's lexical normal form is used instead.
    return ec ? whole.lexically_normal() : p;
}

} // namespace

bool names_same_file(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    const bool ahere = ::stat(a.c_str(), &sa) == 0;
    const bool bhere = ::stat(b.c_str(), &sb) == 0;
    if (ahere && bhere) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ahere || bhere) return false;
    return resolved(a) == resolved(b);
}
