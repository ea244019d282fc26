// Test archives written byte by byte, so that a header can lie: members stored, or deflated in
// stored blocks, with the declared size, checksum, flags or method set at will.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {

// An optional left empty makes BytesZip work the value out from the member itself. A set one goes
// into both headers as given and leaves the stored bytes alone: "abc" with tamDeclarado 10 states
// ten bytes over three.
struct MiembroZip {
    std::string nombre = {};
    std::string datos = {};
    bool deflate = false;                                      // method 8 in stored blocks, else method 0
    std::optional<std::uint32_t> tamDeclarado = std::nullopt;  // the uncompressed size both headers state
    std::optional<std::uint32_t> crc = std::nullopt;           // the checksum both headers state
    std::uint16_t banderas = 0;                                // 1: encrypted
    std::optional<std::uint16_t> metodo = std::nullopt;        // the method both headers state
};

// The table holds the effect of eight shifts for each byte value, so the loop takes a whole byte
// per step. An empty string gives 0, as the start value and the final inversion cancel.
inline std::uint32_t Crc32(const std::string& s) {
    static const std::array<std::uint32_t, 256> tabla = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) c = tabla[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The zip archive of `miembros` as bytes.
inline std::string BytesZip(const std::vector<MiembroZip>& miembros) {
    std::string out, central;
    // Low byte first; bits above the sixteenth are dropped.
    auto u16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    // Low half first, so 0x04034b50 comes out as the bytes 50 4B 03 04.
    auto u32 = [&](std::string& s, std::uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    for (const MiembroZip& m : miembros) {
        std::string comprimido;
        if (m.deflate) {
            std::size_t i = 0;
            // The body runs once even for empty data, because a deflate stream needs a final
            // block, here one of length 0.
            do {
                // The length field has 16 bits: 70000 bytes become blocks of 65535 and 4465.
                const std::size_t n = std::min<std::size_t>(65535, m.datos.size() - i);
                const bool ultimo = i + n == m.datos.size();
                // Bit 0 marks the last block; the zero bits after it give the stored type and pad
                // to a whole byte.
                comprimido += static_cast<char>(ultimo ? 1 : 0);
                u16(comprimido, static_cast<std::uint32_t>(n));
                // The complement of the length, which a reader checks: 3 gives FFFC.
                u16(comprimido, static_cast<std::uint32_t>(~n & 0xFFFF));
                comprimido += m.datos.substr(i, n);
                i += n;
            } while (i < m.datos.size());
        } else {
            comprimido = m.datos;
        }
        const std::uint16_t metodo = m.metodo.value_or(m.deflate ? 8 : 0);
        const std::uint32_t crc = m.crc.value_or(Crc32(m.datos));
        const std::uint32_t tam = m.tamDeclarado.value_or(static_cast<std::uint32_t>(m.datos.size()));
        // Taken before the local header is appended, since the central record must point at its
        // first byte.
        const auto desplazamiento = static_cast<std::uint32_t>(out.size());
        // Both headers share this run of fields, so a false value agrees in the two. The
        // compressed size is the true one.
        auto comunes = [&](std::string& s) {
            u16(s, 20);
            u16(s, m.banderas);
            u16(s, metodo);
            u16(s, 0);
            u16(s, 0x21);
            u32(s, crc);
            u32(s, static_cast<std::uint32_t>(comprimido.size()));
            u32(s, tam);
            u16(s, static_cast<std::uint32_t>(m.nombre.size()));
            u16(s, 0);
        };
        u32(out, 0x04034b50);
        comunes(out);
        out += m.nombre + comprimido;
        u32(central, 0x02014b50);
        u16(central, 20);
        comunes(central);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        u32(central, desplazamiento);
        central += m.nombre;
    }
    // Must be read before the directory is appended, as the end record states where it starts.
    const auto inicio = static_cast<std::uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, static_cast<std::uint32_t>(miembros.size()));
    u16(out, static_cast<std::uint32_t>(miembros.size()));
    u32(out, static_cast<std::uint32_t>(central.size()));
    u32(out, inicio);
    u16(out, 0);
    return out;
}

inline void EscribirArchivo(const std::filesystem::path& ruta, const std::string& bytes) {
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace qz::test
