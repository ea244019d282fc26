// Test helper: the bytes of a file, as the printout wrote them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qz::test {

inline std::string Bytes(const std::filesystem::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace qz::test
